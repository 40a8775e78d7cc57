/*
 * Moves a focus over the controls of one canvas at a time by arrow keys, pad or stick, and draws a
 * ring round it. Feed reduces a frame's input to at most one move or submit, plus a back action.
 * Moves and submits first go through Settle, which checks the focus against a freshly built
 * TopLayer; while the ring is hidden, such a press just shows it. SetFocus also records the focus
 * per canvas, so it can return when a pop-up on another canvas closes. Whether a control can be
 * reached is judged by raycast_ at its centre.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clickable.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VirtualAxisButton.h"
#include "platform/ui/VirtualSteeringWheel.h"

namespace Platform::Ui {
namespace {

Vector2 DirectionVector(NavDirection d) {
    switch (d) {
    case NavDirection::Up: return {0.0f, 1.0f};
    case NavDirection::Down: return {0.0f, -1.0f};
    case NavDirection::Left: return {-1.0f, 0.0f};
    case NavDirection::Right: return {1.0f, 0.0f};
    }
    return {};
}

// One direction per frame: with several pressed at once the order of the tests decides, so Up with
// Right gives Up. KeysHeld tests in the same order, so that a press and its hold agree.
std::optional<NavDirection> KeysDown(const Input& input) {
    const Gamepad& pad = input.GetGamepad();
    if (input.GetKeyDown(Key::Up) || pad.GetButtonDown(GamepadButton::DPadUp)) return NavDirection::Up;
    if (input.GetKeyDown(Key::Down) || pad.GetButtonDown(GamepadButton::DPadDown)) return NavDirection::Down;
    if (input.GetKeyDown(Key::Left) || pad.GetButtonDown(GamepadButton::DPadLeft)) return NavDirection::Left;
    if (input.GetKeyDown(Key::Right) || pad.GetButtonDown(GamepadButton::DPadRight)) return NavDirection::Right;
    return std::nullopt;
}

std::optional<NavDirection> KeysHeld(const Input& input) {
    const Gamepad& pad = input.GetGamepad();
    if (input.GetKey(Key::Up) || pad.GetButton(GamepadButton::DPadUp)) return NavDirection::Up;
    if (input.GetKey(Key::Down) || pad.GetButton(GamepadButton::DPadDown)) return NavDirection::Down;
    if (input.GetKey(Key::Left) || pad.GetButton(GamepadButton::DPadLeft)) return NavDirection::Left;
    if (input.GetKey(Key::Right) || pad.GetButton(GamepadButton::DPadRight)) return NavDirection::Right;
    return std::nullopt;
}

// The stick's dominant axis once it is past the threshold.
std::optional<NavDirection> StickDirection(const Gamepad& pad) {
    if (!pad.IsConnected()) return std::nullopt;
    const float x = pad.GetAxis(GamepadAxis::LeftX), y = pad.GetAxis(GamepadAxis::LeftY);
    if (std::max(std::fabs(x), std::fabs(y)) < FocusNavigator::StickThreshold) return std::nullopt;
    // Strictly greater, so an exact diagonal counts as vertical.
    if (std::fabs(x) > std::fabs(y)) return x > 0.0f ? NavDirection::Right : NavDirection::Left;
    return y > 0.0f ? NavDirection::Up : NavDirection::Down;
}

// Kinds added here must derive from Selectable: TopLayer and PointerPressed static_cast a match to
// it without a further check.
bool IsNavigableKind(const Component& c) {
    return dynamic_cast<const Button*>(&c) || dynamic_cast<const Toggle*>(&c) || dynamic_cast<const Slider*>(&c);
}

// visit returns false to leave the object's children out.
template <class F>
void VisitActive(GameObject& go, F&& visit) {
    // Parents come before children and siblings in child order. Back relies on this when it lets a
    // later match replace an earlier one.
    if (!go.ActiveInHierarchy() || !visit(go)) return;
    const Transform& t = go.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) VisitActive(t.GetChild(i)->GetGameObject(), visit);
}

// Climbs from the hit object, so a hit on a button's label counts as the button. A null hit is
// within nothing.
bool IsWithin(const GameObject* hit, const GameObject& root) {
    for (const GameObject* go = hit; go;) {
        if (go == &root) return true;
        const Transform* parent = go->GetTransform().Parent();
        go = parent ? &parent->GetGameObject() : nullptr;
    }
    return false;
}

// A disabled mark counts as no mark at all.
const NavigationMark* MarkOf(const GameObject& go) {
    const auto* mark = go.GetComponent<NavigationMark>();
    return mark && mark->IsActiveAndEnabled() ? mark : nullptr;
}

// A screen with on-screen driving controls (shown or not) is driven with the arrows and the pad, so
// those keys must not also move a focus over its buttons or click them.
bool IsDrivingScreen(const Canvas& canvas) {
    return canvas.GetComponentInChildren<VirtualAxisButton>(true) || canvas.GetComponentInChildren<VirtualSteeringWheel>(true);
}

Rect ScreenRectOf(const Selectable& control) {
    const RectTransform* rt = RectTransform::Of(control.GetGameObject());
    return rt ? rt->ScreenRect() : Rect{};
}

} // namespace

std::vector<Canvas*> FocusNavigator::RootsTopFirst(const std::vector<Ref<Canvas>>& canvases) {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases)
        if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    // The draw order (sort order, ties by enabling order), reversed.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    // Sorting upwards and then reversing also reverses ties, which a stable downward sort would
    // not. Canvases A(0), B(0), C(5) come out as C, B, A, so the later of two equals is on top.
    std::reverse(roots.begin(), roots.end());
    return roots;
}

// Tests the centre point alone: a control whose middle is covered is passed over even if its edges
// show.
bool FocusNavigator::Navigable(Selectable& control) const {
    if (!control.IsActiveAndEnabled() || !control.IsInteractable()) return false;
    const Rect r = ScreenRectOf(control);
    // Written as a negated test so that a NaN size is refused too.
    if (!(r.width > 0.0f && r.height > 0.0f)) return false;
    // Only what a pointer could press: hidden, covered or click-through controls are passed over.
    return IsWithin(raycast_(r.Center()), control.GetGameObject());
}

// Takes the first canvas from the top that has a navigable control; canvases below it are out of
// reach until it has none. The result holds raw pointers, so it is built anew for each use and not
// kept.
FocusNavigator::Layer FocusNavigator::TopLayer(const std::vector<Ref<Canvas>>& canvases) const {
    for (Canvas* canvas : RootsTopFirst(canvases)) {
        if (IsDrivingScreen(*canvas)) continue;
        Layer layer{canvas, {}};
        VisitActive(canvas->GetGameObject(), [&](GameObject& go) {
            if (const NavigationMark* mark = MarkOf(go); mark && mark->skip) return false; // the whole subtree
            for (size_t i = 0; i < go.ComponentCount(); ++i) {
                Component& c = go.ComponentAt(i);
                if (!IsNavigableKind(c)) continue;
                auto& s = static_cast<Selectable&>(c);
                if (Navigable(s)) layer.controls.push_back(&s);
            }
            return true;
        });
        if (!layer.controls.empty()) return layer;
    }
    return {};
}

// Hides a disabled control without clearing focused_. It does not test for covered or locked
// controls; Settle does that through the layer.
Selectable* FocusNavigator::Focused() const {
    Selectable* s = focused_.Get();
    return s && s->IsActiveAndEnabled() ? s : nullptr;
}

void FocusNavigator::SetFocus(Selectable* control, Canvas* canvas) {
    focused_ = control;
    focusedCanvas_ = canvas;
    // Entries whose canvas or control is gone are dropped on each change, so the list does not
    // grow as screens come and go.
    std::erase_if(remembered_, [](const auto& e) { return e.first.IsNull() || e.second.IsNull(); });
    for (auto& entry : remembered_)
        if (entry.first == Ref<Canvas>(canvas)) {
            entry.second = control;
            return;
        }
    remembered_.emplace_back(canvas, control);
}

// Keeps the focus if it is still in the top layer; otherwise tries the control remembered for that
// canvas, then one marked first, then the top left one. Returns false when there is nothing to
// focus.
bool FocusNavigator::Settle(const std::vector<Ref<Canvas>>& canvases) {
    const Layer layer = TopLayer(canvases);
    if (layer.controls.empty()) {
        // remembered_ is left alone, so a canvas that becomes navigable again gets its old focus
        // back.
        focused_ = nullptr;
        focusedCanvas_ = nullptr;
        return false;
    }
    const auto inLayer = [&](const Selectable* s) {
        return s && std::find(layer.controls.begin(), layer.controls.end(), s) != layer.controls.end();
    };
    if (inLayer(focused_.Get())) return true;
    for (const auto& [canvas, control] : remembered_)
        if (canvas == Ref<Canvas>(layer.canvas) && inLayer(control.Get())) {
            // SetFocus may erase from remembered_, which this loop is walking, so the function
            // must return straight after it.
            SetFocus(control.Get(), layer.canvas);
            return true;
        }
    for (Selectable* s : layer.controls)
        if (const NavigationMark* mark = MarkOf(s->GetGameObject()); mark && mark->first) {
            SetFocus(s, layer.canvas);
            return true;
        }
    // Top row first (centres within half a control's height count as one row), then leftmost.
    Selectable* best = nullptr;
    Rect bestRect;
    for (Selectable* s : layer.controls) {
        const Rect r = ScreenRectOf(*s);
        if (!best) {
            best = s, bestRect = r;
            continue;
        }
        // Screen y grows upwards here. With heights of 40 the tolerance is 20: a centre 10 above
        // the best one is in the same row and wins only if further left, while one 30 above wins
        // at any x.
        const float rowTolerance = 0.5f * std::min(r.height, bestRect.height);
        const float dy = r.Center().y - bestRect.Center().y;
        if (dy > rowTolerance || (std::fabs(dy) <= rowTolerance && r.Center().x < bestRect.Center().x)) best = s, bestRect = r;
    }
    SetFocus(best, layer.canvas);
    return true;
}

// Returns true when the press was used up, even if the value is already at its limit, so focus
// leaves a slider only across its axis.
bool FocusNavigator::StepSlider(Selectable& control, NavDirection d) {
    auto* slider = dynamic_cast<Slider*>(&control);
    if (!slider) return false;
    const SliderDirection sd = slider->direction;
    const bool vertical = sd == SliderDirection::BottomToTop || sd == SliderDirection::TopToBottom;
    const bool alongAxis = vertical == (d == NavDirection::Up || d == NavDirection::Down);
    if (!alongAxis) return false;
    const bool towardsMax = d == NavDirection::Right || d == NavDirection::Up;
    const bool reversed = sd == SliderDirection::RightToLeft || sd == SliderDirection::TopToBottom;
    const float range = slider->MaxValue() - slider->MinValue();
    // Without whole numbers ten presses cross the range: a slider from 0 to 5 moves by 0.5.
    const float step = slider->WholeNumbers() ? 1.0f : range * 0.1f;
    // Follows what the player sees: Right on a RightToLeft slider has both flags true, so the
    // value goes down.
    slider->SetValue(slider->Value() + (towardsMax != reversed ? step : -step));
    return true;
}

void FocusNavigator::Step(NavDirection d, const Layer& layer) {
    Selectable* current = Focused();
    if (!current) return;
    if (StepSlider(*current, d)) return;
    const Vector2 from = ScreenRectOf(*current).Center();
    const Vector2 dir = DirectionVector(d);
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : layer.controls) {
        if (s == current) continue;
        const Vector2 v = ScreenRectOf(*s).Center() - from;
        // The projection on the pressed direction; the cross product below gives the sideways
        // distance. Pressing Right, a control at offset (200, 0) scores 200 and one at (80, 70)
        // scores 80 + 140 = 220, so the first wins.
        const float along = v.x * dir.x + v.y * dir.y;
        if (along <= 0.5f) continue; // beside or behind
        const float across = std::fabs(v.x * dir.y - v.y * dir.x);
        // Sideways distance weighs double, so the neighbour in line beats a nearer diagonal one.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) best = s, bestScore = score;
    }
    // With nothing on that side the focus stays put; it does not wrap round.
    if (best) SetFocus(best, layer.canvas);
}

void FocusNavigator::Navigate(NavDirection direction, const std::vector<Ref<Canvas>>& canvases) {
    const bool wasVisible = ringVisible_;
    ringVisible_ = true;
    // Settle must run even when the ring was hidden, so that the ring appears on a valid control.
    // That first press does not move on from it.
    if (!Settle(canvases) || !wasVisible) return;
    Step(direction, TopLayer(canvases));
}

void FocusNavigator::Submit(const std::vector<Ref<Canvas>>& canvases) {
    const bool wasVisible = ringVisible_;
    ringVisible_ = true;
    if (!Settle(canvases) || !wasVisible) return;
    // A focused control that is not Clickable ignores the press.
    if (auto* clickable = dynamic_cast<Clickable*>(Focused()); clickable && clickable->IsClickable()) clickable->Click();
}

// Works without the ring or a focus and does not call Settle. Subtrees marked skip are searched
// too, so a back button can be kept out of navigation and still answer here.
void FocusNavigator::Back(const std::vector<Ref<Canvas>>& canvases, bool fromPad) {
    for (Canvas* canvas : RootsTopFirst(canvases)) {
        if (fromPad && IsDrivingScreen(*canvas)) continue; // pad B is the horn there
        Ref<Selectable> found;
        VisitActive(canvas->GetGameObject(), [&](GameObject& go) {
            const NavigationMark* mark = MarkOf(go);
            if (!mark || !mark->back) return true;
            Selectable* s = go.GetComponent<Selectable>();
            if (!s || !s->IsActiveAndEnabled()) return true;
            const Rect r = ScreenRectOf(*s);
            // One hidden behind a pop-up is not this screen's way back.
            if (r.width > 0.0f && r.height > 0.0f && IsWithin(raycast_(r.Center()), go)) found = s; // the last drawn wins
            return true;
        });
        if (Selectable* s = found.Get()) {
            // The topmost back button decides, even when it is locked right now.
            if (auto* clickable = dynamic_cast<Clickable*>(s); clickable && clickable->IsClickable()) clickable->Click();
            return;
        }
    }
}

// Puts the focus on the pressed control, so that later key presses carry on from there. A press on
// empty space hides the ring and leaves the focus as it was.
void FocusNavigator::PointerPressed(GameObject* hit) {
    ringVisible_ = false;
    for (GameObject* go = hit; go;) {
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            Component& c = go->ComponentAt(i);
            if (!IsNavigableKind(c) || !c.IsActiveAndEnabled()) continue;
            Canvas* root = nullptr;
            // Runs to the top without stopping, so the outermost canvas is kept. That is the root
            // canvas TopLayer uses, and remembered_ is keyed by it.
            for (Transform* t = &go->GetTransform(); t; t = t->Parent())
                if (auto* canvas = t->GetGameObject().GetComponent<Canvas>()) root = canvas;
            if (root) SetFocus(static_cast<Selectable*>(&c), root);
            return;
        }
        Transform* parent = go->GetTransform().Parent();
        go = parent ? &parent->GetGameObject() : nullptr;
    }
}

void FocusNavigator::Feed(const Input& input, float dt, const std::vector<Ref<Canvas>>& canvases) {
    const std::optional<NavDirection> edge = KeysDown(input);
    const std::optional<NavDirection> stick = StickDirection(input.GetGamepad());
    std::optional<NavDirection> held = KeysHeld(input);
    // Keys win over the stick; the stick counts as held only while no key or pad direction is.
    if (!held) held = stick;

    std::optional<NavDirection> move;
    if (edge) {
        move = edge;
        repeatDirection_ = edge;
        repeatTimer_ = RepeatDelay;
    } else if (stick && stick != lastStick_) {
        // Entering a new stick direction acts like a key press: one move now, then the repeat
        // delay.
        move = stick;
        repeatDirection_ = stick;
        repeatTimer_ = RepeatDelay;
    } else if (held && held == repeatDirection_) {
        // A negative or non-finite delta counts as no time passed.
        repeatTimer_ -= std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
        if (repeatTimer_ <= 0.0f) {
            move = held;
            // Adding the interval carries the overshoot over: at -0.03 with an interval of 0.1 the
            // next wait is 0.07. The floor at zero stops a long frame from building up a debt of
            // steps.
            repeatTimer_ = std::max(repeatTimer_ + RepeatInterval, 0.0f);
        }
    } else {
        // A release, or a held direction other than the one repeating, ends the repeat; a fresh
        // press or stick push is needed to start it again.
        repeatDirection_.reset();
    }
    // Must follow the comparison above and run on every path, or a stick held steady would count
    // as a new push.
    lastStick_ = stick;

    const bool submit = input.GetKeyDown(Key::Return) || input.GetGamepad().GetButtonDown(GamepadButton::A);
    const bool escape = input.GetKeyDown(Key::Escape);
    const bool padBack = input.GetGamepad().GetButtonDown(GamepadButton::B);

    // A move beats a submit in the same frame. With the ring hidden and neither pressed, no layer
    // is built, which saves the raycasts.
    if (move) Navigate(*move, canvases);
    else if (submit) Submit(canvases);
    else if (ringVisible_) Settle(canvases); // follow pop-ups opening and closing, and lost controls
    // If Escape and pad B come together it counts as the keyboard, so driving screens are not
    // skipped.
    if (escape || padBack) Back(canvases, !escape);
}

// Zero means square corners. Otherwise the sprite's left border is turned into canvas units and
// then screen pixels: border 30 at 1 pixel per unit, on a control 200 units wide and 300 pixels on
// screen, gives 45.
float FocusNavigator::FocusedCornerRadius() const {
    const Selectable* s = Focused();
    const auto* image = s ? dynamic_cast<const Image*>(s->targetGraphic.Get()) : nullptr;
    const RectTransform* rt = s ? RectTransform::Of(s->GetGameObject()) : nullptr;
    if (!image || !rt || image->type != ImageType::Sliced || image->sprite.border.IsZero()) return 0.0f;
    const float ppu = image->sprite.pixelsPerUnit > 0.0f ? image->sprite.pixelsPerUnit : 1.0f;
    const float local = rt->Size().x;
    if (!(local > 0.0f)) return 0.0f;
    const float toScreen = ScreenRectOf(*s).width / local;
    return image->sprite.border.left / ppu * toScreen;
}

namespace {

// A rounded band 2R+1 pixels square, symmetric both ways: from the outer edge in, `rim` pixels of
// shadow, `width` of the ring colour, `rim` of shadow again, then clear. Its corners are R pixels.
std::shared_ptr<Texture> RingTexture(int radius, float width, float rim, Color ring, Color shadow) {
    // An odd size leaves one middle row and column, which AppendRing stretches along the sides.
    const int size = 2 * radius + 1;
    auto t = std::make_shared<Texture>(size, size);
    const float r = float(radius);
    const auto coverage = [](float d) { return std::clamp(d + 0.5f, 0.0f, 1.0f); }; // d: depth past an edge
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // The nearest point of the middle pixel's square. In a corner this is the centre of
            // the arc; along the middle row or column the distance becomes a straight one.
            const float cx = std::clamp(px, r, float(size) - r), cy = std::clamp(py, r, float(size) - r);
            const float depth = r - std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)); // in from the edge
            // With rim 2 and width 3, depth 1 gives band 1 and ring 0, so shadow; depth 3.5 gives
            // 1 and 1, so ring colour; depth 8 gives band 0, so clear. The half pixel in coverage
            // softens each edge.
            const float inBand = coverage(depth) * coverage(2.0f * rim + width - depth);
            const float inRing = coverage(depth - rim) * coverage(rim + width - depth);
            Color c = Color::Lerp(shadow, ring, inRing);
            c.a = (shadow.a * (1.0f - inRing) + ring.a * inRing) * inBand;
            t->SetPixel(x, y, Color32::FromColor(c));
        }
    }
    t->Apply();
    return t;
}

} // namespace

void FocusNavigator::AppendRing(DrawList2D& out) const {
    if (!ringVisible_) return;
    const Selectable* s = Focused();
    if (!s || !s->GetGameObject().ActiveInHierarchy()) return;
    const Rect r = ScreenRectOf(*s);
    if (!(r.width > 0.0f && r.height > 0.0f)) return;
    out.SetClip({});
    const float corner = FocusedCornerRadius();
    if (corner > 0.5f) {
        // One nine-slice of the band (its middle left out): the ring's corners keep the control's
        // curve at the ring's distance, so it reads as an outline of the button, not a box round it.
        constexpr float rim = 2.0f;
        const float outside = ringPadding + ringWidth + rim;
        const Vector2 min = r.Min() - Vector2(outside, outside), max = r.Max() + Vector2(outside, outside);
        const float band = ringWidth + 2.0f * rim;
        // Half the shorter side: with a larger radius, opposite corners would overlap.
        const float limit = std::floor(std::min(max.x - min.x, max.y - min.y) * 0.5f);
        const int radius = int(std::clamp(std::round(corner + outside), std::ceil(band) + 1.0f, std::max(limit, 2.0f)));
        // Holds every argument of RingTexture. A new one must be added here too, or the cached
        // texture would be reused after it changes.
        const std::array<float, 11> key{float(radius), ringWidth, rim, ringColor.r, ringColor.g, ringColor.b, ringColor.a,
                                        ringShadow.r, ringShadow.g, ringShadow.b, ringShadow.a};
        if (!ringTexture_ || key != ringTextureKey_) {
            ringTexture_ = RingTexture(radius, ringWidth, rim, ringColor, ringShadow);
            ringTextureKey_ = key;
        }
        const float R = float(radius), size = 2.0f * R + 1.0f;
        const float u0 = R / size, u1 = (R + 1.0f) / size; // the middle pixel, stretched along the sides
        const Color32 white = Color32::FromColor(Color::White());
        const Texture* tex = ringTexture_.get();
        // The outer columns and rows are exactly R wide, matching the texture's corner pixels, so
        // only the middle strips stretch. The texture is symmetric, so us serves both axes.
        const float xs[4] = {min.x, min.x + R, max.x - R, max.x};
        const float ys[4] = {min.y, min.y + R, max.y - R, max.y};
        const float us[4] = {0.0f, u0, u1, 1.0f};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (i != 1 || j != 1) // the middle stays clear
                    out.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, white, tex, {us[i], us[j]}, {us[i + 1], us[j + 1]});
        return;
    }
    // The outer edge lies padding + width - inset beyond the control. With padding 4 and ring
    // width 3 the ring covers 4 to 7 and the shadow 2 to 9, two pixels more on each side.
    const auto frame = [&](float inset, float width, Color color) {
        const Vector2 min = r.Min() - Vector2(ringPadding + width - inset, ringPadding + width - inset);
        const Vector2 max = r.Max() + Vector2(ringPadding + width - inset, ringPadding + width - inset);
        const Color32 c = Color32::FromColor(color);
        out.AddRect(min, {max.x, min.y + width}, c);
        out.AddRect({min.x, max.y - width}, max, c);
        // The side bars stop short of the top and bottom ones, so a translucent colour is not
        // blended twice at the corners.
        out.AddRect({min.x, min.y + width}, {min.x + width, max.y - width}, c);
        out.AddRect({max.x - width, min.y + width}, {max.x, max.y - width}, c);
    };
    // A dark rim around the bright ring keeps it readable on light and dark screens alike.
    frame(2.0f, ringWidth + 4.0f, ringShadow);
    // Drawn after the shadow, whose middle it covers.
    frame(0.0f, ringWidth, ringColor);
}

} // namespace Platform::Ui
