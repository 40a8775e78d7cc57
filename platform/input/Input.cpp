/*
 * Holds the input state that one frame reads. Feeding calls change held state at once and record
 * presses and releases as separate edge flags, which last until NewFrame clears them. Mouse
 * movement is measured in Update against the position NewFrame stored, so the order NewFrame,
 * events, Update matters. Axis queries look for a SetAxis override first and fall back to keys or
 * mouse. Named values live in small lists searched by name, and entries are kept once created.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Platform {
namespace {

// Unit-per-second approach with a snap through zero when the direction reverses.
float Smooth(float current, float target, float dt) {
    if (target != 0.0f) {
        // A reversal restarts from zero: at -0.5 with target 1 and dt 0.1, current becomes 0 and
        // then 0.3, not -0.2.
        if ((target > 0.0f && current < 0.0f) || (target < 0.0f && current > 0.0f)) current = 0.0f;
        const float step = Input::Sensitivity * dt;
        return target > current ? std::min(current + step, target) : std::max(current - step, target);
    }
    // With no key held the value falls back to zero and stops there: 0.2 with dt 0.1 would reach
    // -0.1, so max gives 0.
    const float step = Input::Gravity * dt;
    return current > 0.0f ? std::max(current - step, 0.0f) : std::min(current + step, 0.0f);
}

constexpr float MouseAxisScale = 0.1f; // pixels → axis units

} // namespace

Input::Input() = default;

// runtime_ is null when the object was made without Install. The hook captured a raw pointer to
// this object, so it must go before the object does. The service slot is cleared only if it still
// points here, which leaves a later replacement in place.
Input::~Input() {
    if (!runtime_) return;
    runtime_->RemoveHook(hook_);
    if (runtime_->GetService<Input>() == this) runtime_->SetService<Input>(nullptr);
}

// The hook and the service both hold the raw address, which stays valid when the returned
// unique_ptr is moved. The runtime must outlive the result, because the destructor calls it.
std::unique_ptr<Input> Input::Install(Runtime& runtime) {
    auto input = std::make_unique<Input>();
    Input* self = input.get();
    self->runtime_ = &runtime;
    runtime.SetService(self);
    self->hook_ = runtime.AddHook(FramePhase::Input, HookPriority::First,
                                  [self] { self->Update(self->runtime_->GetTime().UnscaledDeltaTime()); });
    return input;
}

// Each direction is a bool, so two keys for the same side still count as 1 and opposite sides
// cancel to 0. Mouse axes are not clamped: 25 pixels give 2.5.
float Input::KeyboardRaw(std::string_view name) const {
    if (name == "Horizontal")
        return float((GetKey(Key::Right) || GetKey(Key::D)) - (GetKey(Key::Left) || GetKey(Key::A)));
    if (name == "Vertical") return float((GetKey(Key::Up) || GetKey(Key::W)) - (GetKey(Key::Down) || GetKey(Key::S)));
    if (name == "Mouse X") return mouseDelta_.x * MouseAxisScale;
    if (name == "Mouse Y") return mouseDelta_.y * MouseAxisScale;
    return 0.0f;
}

float Input::GetAxisRaw(std::string_view name) const {
    // An entry whose set flag is off was released by ClearAxis, so the keyboard value applies
    // again.
    if (const NamedValue* o = FindNamed(overrides_, name); o && o->set) return o->value;
    return KeyboardRaw(name);
}

// An override is returned without smoothing. Update keeps smoothing the keys underneath, so after
// ClearAxis the axis continues from the current keyboard value.
float Input::GetAxis(std::string_view name) const {
    if (const NamedValue* o = FindNamed(overrides_, name); o && o->set) return o->value;
    if (name == "Horizontal") return horizontal_;
    if (name == "Vertical") return vertical_;
    return KeyboardRaw(name);
}

float Input::GetVirtualAxis(std::string_view name) const {
    const NamedValue* v = FindNamed(virtualAxes_, name);
    return v ? v->value : 0.0f;
}

void Input::SetVirtualAxis(std::string_view name, float value) {
    NamedValue* v = FindNamed(virtualAxes_, name);
    if (!v) v = &virtualAxes_.emplace_back(NamedValue{std::string(name)});
    v->value = std::clamp(value, -1.0f, 1.0f);
    v->set = true;
}

bool Input::GetVirtualButton(std::string_view name) const {
    const NamedValue* v = FindNamed(virtualButtons_, name);
    return v && v->set;
}

bool Input::GetVirtualButtonDown(std::string_view name) const {
    const NamedValue* v = FindNamed(virtualButtons_, name);
    return v && v->pressedThisFrame;
}

void Input::SetVirtualButton(std::string_view name, bool pressed) {
    NamedValue* v = FindNamed(virtualButtons_, name);
    if (!v) v = &virtualButtons_.emplace_back(NamedValue{std::string(name)});
    // The edge survives a release in the same frame, so a quick tap is still seen by
    // GetVirtualButtonDown although set is already false.
    if (pressed && !v->set) v->pressedThisFrame = true;
    v->set = pressed;
}

void Input::NewFrame() {
    down_.reset();
    up_.reset();
    for (int b = 0; b < 3; ++b) mouseDown_[b] = mouseUp_[b] = false;
    for (NamedValue& v : virtualButtons_) v.pressedThisFrame = false;
    // Ended touches were left in the list for one frame so the game could read them. They go
    // before the loop below, which would otherwise turn them into Stationary ones.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
    }
    // Must run before the new events arrive: Update subtracts this position to get the whole
    // frame's movement.
    mouseFramePosition_ = mousePosition_;
    gamepad_.NewFrame();
}

void Input::Update(float dt) {
    mouseDelta_ = mousePosition_ - mouseFramePosition_;
    horizontal_ = Smooth(horizontal_, KeyboardRaw("Horizontal"), dt);
    vertical_ = Smooth(vertical_, KeyboardRaw("Vertical"), dt);
}

void Input::KeyDown(Key key) {
    if (key == Key::Unknown) return;
    // Only a change from up to down makes an edge, so a repeated KeyDown adds none. A press and
    // release within one frame leaves both edges set and the key not held.
    if (!held_[size_t(key)]) down_[size_t(key)] = true;
    held_[size_t(key)] = true;
}

void Input::KeyUp(Key key) {
    if (key == Key::Unknown) return;
    if (held_[size_t(key)]) up_[size_t(key)] = true;
    held_[size_t(key)] = false;
}

void Input::SetAxis(std::string_view name, float value) {
    NamedValue* o = FindNamed(overrides_, name);
    if (!o) o = &overrides_.emplace_back(NamedValue{std::string(name)});
    // A non-finite value becomes 0, yet the override still holds the axis there until ClearAxis.
    o->value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    o->set = true;
}

void Input::ClearAxis(std::string_view name) {
    if (NamedValue* o = FindNamed(overrides_, name)) o->set = false;
}

void Input::MouseMove(Vector2 position) { mousePosition_ = position; }

void Input::MouseButton(int button, bool pressed) {
    if (!ValidButton(button)) return;
    if (pressed && !mouseHeld_[button]) mouseDown_[button] = true;
    if (!pressed && mouseHeld_[button]) mouseUp_[button] = true;
    mouseHeld_[button] = pressed;
}

// Ended touches are skipped, so a finger id reused within the same frame gets its own new entry
// beside the old one.
Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

void Input::TouchDown(int fingerId, Vector2 position, bool fromMouse) {
    if (Touch* t = FindTouch(fingerId)) {
        // A second down for a finger already touching only moves it, with no new Began phase.
        t->position = position;
        return;
    }
    if (touches_.size() >= size_t(MaxTouches)) {
        if (!touchCapWarned_)
            Log::Warning("input: more than " + std::to_string(MaxTouches) +
                         " touches at once; the extra ones are ignored");
        touchCapWarned_ = true;
        return; // its moves and its lift find no touch and are ignored too
    }
    touches_.push_back({fingerId, position, Vector2::Zero(), TouchPhase::Began, fromMouse});
}

void Input::TouchMove(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    // Several moves in a frame add up: x going 10, 14, 11 gives a delta of 1.
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // A touch that moves in its first frame stays Began, so readers do not miss its start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::TouchUp(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    t->phase = TouchPhase::Ended;
}

// Keys and mouse buttons go through the normal release calls, so their up edges are recorded.
// Touches stay readable as Ended until NewFrame. SetAxis overrides and virtual axes keep their
// values.
void Input::ReleaseAll() {
    for (size_t k = 0; k < held_.size(); ++k)
        if (held_[k]) KeyUp(Key(k));
    for (int b = 0; b < 3; ++b) MouseButton(b, false);
    for (Touch& t : touches_) t.phase = TouchPhase::Ended;
    for (NamedValue& v : virtualButtons_) v.set = false;
    gamepad_.ReleaseAll();
}

// The match is exact and case-sensitive. The returned pointer is good only until the list grows.
Input::NamedValue* Input::FindNamed(std::vector<NamedValue>& list, std::string_view name) {
    for (NamedValue& v : list)
        if (v.name == name) return &v;
    return nullptr;
}

const Input::NamedValue* Input::FindNamed(const std::vector<NamedValue>& list, std::string_view name) const {
    for (const NamedValue& v : list)
        if (v.name == name) return &v;
    return nullptr;
}

} // namespace Platform
