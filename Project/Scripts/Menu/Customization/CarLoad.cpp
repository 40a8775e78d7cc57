/*
 * Turns the stored numbers of one car into what its model shows. Start records the authored state,
 * applies the saved look and only then listens for customisation windows; a closing window leads
 * back to ApplySavedLook, which reads the store afresh. The update methods write to renderers, the
 * projector and transforms but not to the store, so a preview is undone simply by reapplying.
 * Whole renderers are coloured through one property block for the body and one for the glass,
 * single slots through the renderer's own materials.
 */
#include "Scripts/Menu/Customization/CarLoad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Saves/SaveKeys.h"
#include "Scripts/Menu/TuningWindowsEvents.h"
#include "Scripts/Services.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"

using namespace Platform;
using Vordane::Prefs;

namespace {

// When ComposeKey gives no result the key is empty, so callers have no error to handle.
std::string Key(std::string_view prefix, int index) { return Vordane::ComposeKey(prefix, index).value_or(std::string()); }

// A saved colour component as the game may use it; outside 0..1 (or not a number) it is clamped.
float Component01(float value, std::string_view what, int index) {
    // NaN fails both comparisons and so falls through to the repair below. There 1.3 becomes 1 and
    // -0.2 becomes 0, while NaN and either infinity become 0.
    if (value >= 0.0f && value <= 1.0f) return value;
    const float clamped = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    Log::Warning("CarLoad: car " + std::to_string(index) + " has a " + std::string(what) + " component of " +
                 std::to_string(value) + " outside 0 to 1; using " + std::to_string(clamped));
    return clamped;
}

float Within(float value, float limit, std::string_view what, int index) {
    // The limit is symmetric: with 0.2, a value of 0.5 becomes 0.2 and -0.5 becomes -0.2.
    // Finiteness is tested separately because std::clamp would pass NaN straight through; such
    // values become 0, meaning no offset.
    if (std::isfinite(value) && std::fabs(value) <= limit) return value;
    const float clamped = std::isfinite(value) ? std::clamp(value, -limit, limit) : 0.0f;
    Log::Warning("CarLoad: car " + std::to_string(index) + " has a saved " + std::string(what) + " of " +
                 std::to_string(value) + "; using " + std::to_string(clamped));
    return clamped;
}

// The saved triple when its hue key exists, else the recorded defaults (the choice is made on the
// hue key alone, so a saved hue with no saturation paints with saturation 0).
Vordane::Hsv SavedOrDefault(const PrefsStore& prefs, std::string_view h, std::string_view s, std::string_view v, std::string_view dh,
                            std::string_view ds, std::string_view dv, int index) {
    const bool saved = prefs.HasKey(Key(h, index));
    return saved ? Vordane::GetHsv(prefs, Key(h, index), Key(s, index), Key(v, index))
                 : Vordane::GetHsv(prefs, Key(dh, index), Key(ds, index), Key(dv, index));
}

// Reads the shared material, so looking up a colour makes no private copy. A whole-renderer entry
// (-1) reads slot 0; a missing renderer or a slot past the end gives null.
Material* SlotMaterial(const VehicleRenderer& entry) {
    MeshRenderer* r = entry.Render.Get();
    if (!r) return nullptr;
    const size_t slot = size_t(std::max(entry.MeshIndex, 0));
    const auto& shared = r->SharedMaterials();
    return slot < shared.size() ? shared[slot].get() : nullptr;
}

// The slot's own material copy (made on first use) for entries that colour one slot.
Material* OwnSlotMaterial(const VehicleRenderer& entry) {
    MeshRenderer* r = entry.Render.Get();
    // A negative index is refused before GetMaterials is called, so whole-renderer entries do not
    // cause copies to be made.
    if (!r || entry.MeshIndex < 0) return nullptr;
    const auto& own = r->GetMaterials();
    return size_t(entry.MeshIndex) < own.size() ? own[size_t(entry.MeshIndex)].get() : nullptr;
}

// A stored default that no longer matches, for example after the model's material was recoloured,
// is replaced.
void StoreDefault(PrefsStore& prefs, std::string_view prefix, int index, float value) {
    const std::string key = Key(prefix, index);
    // Written only when it differs, so a start costs no store write once the defaults are known.
    if (!prefs.HasKey(key) || prefs.GetFloat(key) != value) prefs.SetFloat(key, value);
}

void StoreDefaults(PrefsStore& prefs, std::string_view h, std::string_view s, std::string_view v, int index, const Color& c) {
    float hue = 0, sat = 0, val = 0;
    // Alpha is not part of the stored triple, which is why UpdateGlassColor has to fetch it from
    // the material.
    Color::RGBToHSV(c, hue, sat, val);
    StoreDefault(prefs, h, index, hue);
    StoreDefault(prefs, s, index, sat);
    StoreDefault(prefs, v, index, val);
}

} // namespace

void CarLoad::Start() {
    if (_index < 0) {
        Log::Warning("CarLoad on \"" + Name() + "\" has no roster index; using 0");
        _index = 0;
    }
    // The body position and the neon switch are captured before ApplySavedLook changes both. Taken
    // later, the saved height would become the baseline and be added again on the next update.
    if (const GameObject* body = _body.Get()) _startBody = body->GetTransform().LocalPosition();
    if (const Projector* neon = _neon.Get()) _neonAuthoredOn = neon->IsEnabled();
    // Must come before ApplySavedLook: SavedColor falls back on these keys, and UpdateNeon swaps
    // the projector's material for a tinted clone whose colour would otherwise be recorded as the
    // authored one.
    RecordDefaults();
    // From here CustomisationWindow::ShownCar may hand out this car, as its defaults and baselines
    // now exist.
    _started = true;
    ApplySavedLook();
    _windowEvents.Add(Vordane::Menu::TuningWindowsEvents::OnColorWindowActivated.Connect(this, &CarLoad::OnColorWindowActivated));
    _windowEvents.Add(Vordane::Menu::TuningWindowsEvents::OnRimsWindowActivated.Connect(this, &CarLoad::OnRimsWindowActivated));
    _windowEvents.Add(Vordane::Menu::TuningWindowsEvents::OnCollapseWindowActivated.Connect(this, &CarLoad::OnCollapseWindowActivated));
    _windowEvents.Add(Vordane::Menu::TuningWindowsEvents::OnNeonWindowActivated.Connect(this, &CarLoad::OnNeonWindowActivated));
    _windowEvents.Add(Vordane::Menu::TuningWindowsEvents::OnGlassWindowActivated.Connect(this, &CarLoad::OnGlassWindowActivated));
}

// The handlers are bound to this object, so they must be gone before it is.
void CarLoad::OnDestroy() { _windowEvents.Clear(); }

// Only the first entry of each list is read, and its colour stands for the whole kind. A car
// without that part or material writes nothing for it.
void CarLoad::RecordDefaults() {
    if (!_carFrameRenderers.empty())
        if (const Material* m = SlotMaterial(_carFrameRenderers[0]))
            StoreDefaults(Prefs(GetRuntime()), Vordane::DHKey, Vordane::DSKey, Vordane::DVKey, _index, m->GetColor());
    if (!_mirrorRenderers.empty())
        if (const Material* m = SlotMaterial(_mirrorRenderers[0]))
            StoreDefaults(Prefs(GetRuntime()), Vordane::DWindowHKey, Vordane::DWindowSKey, Vordane::DWindowVKey, _index, m->GetColor());
    if (const Projector* neon = _neon.Get(); neon && neon->material)
        StoreDefaults(Prefs(GetRuntime()), Vordane::DNHKey, Vordane::DNSKey, Vordane::DNVKey, _index, neon->material->GetColor());
}

void CarLoad::ApplySavedLook() {
    UpdateColor();
    const PrefsStore& prefs = Prefs(GetRuntime());
    // Missing keys fall back to wheel model 0, no height offset and no camber, so an unmodified
    // car needs no saved entries.
    UpdateWheel(prefs.GetInt(Key(Vordane::WheelKey, _index), 0), _index);
    UpdateCollapse(prefs.GetFloat(Key(Vordane::CollapseKey, _index), 0.0f),
                   prefs.GetFloat(Key(Vordane::CamberKey, _index), 0.0f), _index);
}

Vordane::Hsv CarLoad::SavedColor(const PrefsStore& prefs, LookColor which, int index) {
    using namespace Vordane;
    switch (which) {
    case LookColor::Body: return SavedOrDefault(prefs, HKey, SKey, VKey, DHKey, DSKey, DVKey, index);
    case LookColor::Glass:
        return SavedOrDefault(prefs, WindowHKey, WindowSKey, WindowVKey, DWindowHKey, DWindowSKey, DWindowVKey, index);
    case LookColor::Neon: return SavedOrDefault(prefs, NHKey, NSKey, NVKey, DNHKey, DNSKey, DNVKey, index);
    }
    return {};
}

void CarLoad::UpdateColor() {
    using namespace Vordane;
    const PrefsStore& prefs = Prefs(GetRuntime());
    const Hsv body = SavedColor(prefs, LookColor::Body, _index);
    UpdateColor(body.h, body.s, body.v, _index);
    const Hsv glass = SavedColor(prefs, LookColor::Glass, _index);
    // UpdateGlassColor and UpdateGlass below fill different properties of the same block, so the
    // tint and the strength are kept side by side.
    UpdateGlassColor(glass.h, glass.s, glass.v, _index);
    const Hsv neon = SavedColor(prefs, LookColor::Neon, _index);
    UpdateNeon(neon.h, neon.s, neon.v, _index);
    const std::string on = Key(IsNOnKey, _index);
    // HasKey is asked first so that a saved "off" stays distinct from nothing saved, which shows
    // the authored state.
    UpdateNeonVisibility(prefs.HasKey(on) ? GetBool(prefs, on) : _neonAuthoredOn, _index);
    UpdateGlass(prefs.GetFloat(Key(GlassKey, _index), 0.0f), _index);
}

void CarLoad::UpdateColor(float h, float s, float v, int index) {
    if (index != _index || _carFrameRenderers.empty()) return;
    const Color color = Color::HSVToRGB(Component01(h, "body hue", index), Component01(s, "body saturation", index),
                                        Component01(v, "body value", index));
    _carPropertyBlock.SetColor(ShaderProperty::Color, color);
    for (const VehicleRenderer& entry : _carFrameRenderers) {
        if (entry.MeshIndex < 0) {
            if (MeshRenderer* r = entry.Render.Get()) r->SetPropertyBlock(_carPropertyBlock);
        } else if (Material* m = OwnSlotMaterial(entry)) {
            // The slot's own copy loses its main texture, so the paint is not mixed with a
            // picture. The whole-renderer branch leaves textures alone.
            if (m->MainTexture()) m->SetMainTexture(nullptr);
            m->SetColor(color);
        }
    }
}

void CarLoad::UpdateGlassColor(float h, float s, float v, int index) {
    if (index != _index || _mirrorRenderers.empty()) return;
    // The first entry's shared material supplies the alpha for every entry; without a material
    // there, alpha is 1.
    const Material* first = SlotMaterial(_mirrorRenderers[0]);
    Color color = Color::HSVToRGB(Component01(h, "window hue", index), Component01(s, "window saturation", index),
                                  Component01(v, "window value", index));
    color.a = first ? first->GetColor().a : 1.0f; // the tint never changes how see-through the glass is
    _mirrorPropertyBlock.SetColor(ShaderProperty::Color, color);
    for (const VehicleRenderer& entry : _mirrorRenderers) {
        if (entry.MeshIndex < 0) {
            if (MeshRenderer* r = entry.Render.Get()) r->SetPropertyBlock(_mirrorPropertyBlock);
        } else if (Material* m = OwnSlotMaterial(entry)) {
            m->SetColor(color);
        }
    }
}

void CarLoad::UpdateGlass(float amount, int index) {
    if (index != _index) return;
    const float a = Component01(amount, "window strength", index);
    // This is a shader property separate from the alpha inside the tint colour. The block still
    // holds any tint set earlier, so sending it again keeps both.
    _mirrorPropertyBlock.SetFloat(ShaderProperty::Alpha, a);
    for (const VehicleRenderer& entry : _mirrorRenderers) {
        if (entry.MeshIndex < 0) {
            if (MeshRenderer* r = entry.Render.Get()) r->SetPropertyBlock(_mirrorPropertyBlock);
        } else if (Material* m = OwnSlotMaterial(entry)) {
            m->SetFloat(ShaderProperty::Alpha, a);
        }
    }
}

void CarLoad::UpdateNeon(float h, float s, float v, int index) {
    Projector* neon = _neon.Get();
    if (index != _index || !neon || !neon->material) return;
    if (!_neonCustomMaterial) {
        // Cloned once and reused on later calls, so previews do not pile up copies and other users
        // of the authored material keep their colour.
        _neonCustomMaterial = neon->material->Clone();
        // An under-glow is light on the ground: a projector that does not add light would darken the
        // floor towards the colour instead (a blob shadow).
        if (_neonCustomMaterial->Blend() != BlendMode::Additive) {
            // Blend and intensity are changed together, so a material that is already additive
            // keeps its authored intensity.
            _neonCustomMaterial->SetBlend(BlendMode::Additive);
            _neonCustomMaterial->SetFloat(ShaderProperty::Intensity, NeonGlow);
        }
        neon->material = _neonCustomMaterial;
    }
    _neonCustomMaterial->SetColor(Color::HSVToRGB(Component01(h, "neon hue", index), Component01(s, "neon saturation", index),
                                                  Component01(v, "neon value", index)));
}

void CarLoad::UpdateNeonVisibility(bool isVisible, int index) {
    if (index != _index) return;
    // Switches only the projector, leaving its colour in place for when the neon is turned on
    // again.
    if (Projector* neon = _neon.Get()) neon->SetEnabled(isVisible);
}

void CarLoad::UpdateWheel(int wheelIndex, int index) {
    if (index != _index) return;
    for (size_t w = 0; w < _wheels.size(); ++w) {
        const Vordane::CarWheelParts& wheel = _wheels[w];
        // The hub and the tyre always show; a model the car lacks shows the first variant.
        const int variants = int(wheel.variants.size());
        int shown = wheelIndex;
        // With 4 variants, 3 is the last valid model and 6 falls back to 0. A wheel with no
        // variants skips the check, as it has nothing to switch.
        if (variants > 0 && (wheelIndex < 0 || wheelIndex >= variants)) {
            // Only the first wheel warns, so one bad saved value is not logged again for each
            // wheel.
            if (w == 0)
                Log::Warning("CarLoad: car " + std::to_string(index) + " has no wheel model " + std::to_string(wheelIndex) +
                             " (it has " + std::to_string(variants) + "); showing model 0");
            shown = 0;
        }
        for (const Ref<GameObject>* part : {&wheel.hub, &wheel.tyre})
            if (GameObject* go = part->Get()) go->SetActive(true);
        for (int v = 0; v < variants; ++v)
            if (GameObject* go = wheel.variants[size_t(v)].Get()) go->SetActive(v == shown);
    }
}

void CarLoad::UpdateCollapse(float amount, float camber, int index) {
    if (index != _index) return;
    if (GameObject* body = _body.Get()) {
        Transform& t = body->GetTransform();
        const Vector3 p = t.LocalPosition();
        // Measured from the recorded start height, not the current one, so repeated calls do not
        // add up: from 0.5, amounts of 0.1 and then 0.05 give 0.6 and then 0.55. The current x and
        // z are kept.
        t.SetLocalPosition({p.x, _startBody.y + Within(amount, MaxCollapse, "body height", index), p.z});
    }
    if (_wheels.empty()) return;
    // A camber of 0.5 gives -15 degrees, and the clamp to 1 keeps the lean within 30 degrees
    // either way.
    const float lean = Within(camber, MaxCamber, "camber", index) * CamberDegrees;
    for (const Vordane::CarWheelParts& wheel : _wheels) {
        const GameObject* parent = wheel.parent.Get();
        if (!parent) continue;
        // Both tops lean the same way towards the car's middle, so the right side mirrors the left.
        const float side = parent->GetTransform().LocalPosition().x > 0.0f ? -1.0f : 1.0f;
        const auto leanPart = [&](const Ref<GameObject>& part) {
            if (GameObject* go = part.Get()) {
                Transform& t = go->GetTransform();
                const Vector3 e = t.LocalEulerAngles();
                // The z angle is set outright, not added to, so reapplying the same camber changes
                // nothing; x and y keep their current angles.
                t.SetLocalEulerAngles({e.x, e.y, lean * side});
            }
        };
        leanPart(wheel.hub);
        // Hidden variants are leaned too, so UpdateWheel can show another model without the camber
        // being applied again.
        for (const Ref<GameObject>& variant : wheel.variants) leanPart(variant);
        leanPart(wheel.tyre);
    }
}

Color CarLoad::GetColor() const {
    if (_carFrameRenderers.empty()) return Color::White();
    const Material* m = SlotMaterial(_carFrameRenderers[0]);
    // White is also the answer when the first entry has no renderer or its slot is empty.
    return m ? m->GetColor() : Color::White();
}

// The customisation windows add their preview handlers when they open; the car only has to go back
// to what is saved when one closes.
void CarLoad::OnColorWindowActivated(bool isActivated) {
    if (!isActivated) WindowClosed();
}
void CarLoad::OnGlassWindowActivated(bool isActivated) {
    if (!isActivated) WindowClosed();
}
void CarLoad::OnNeonWindowActivated(bool isActivated) {
    if (!isActivated) WindowClosed();
}
void CarLoad::OnRimsWindowActivated(bool isActivated) {
    if (!isActivated) WindowClosed();
}
void CarLoad::OnCollapseWindowActivated(bool isActivated) {
    if (!isActivated) WindowClosed();
}

// No car index is involved, so each started car that hears the event reapplies its own look. A
// purchase must be in the store before its window reports closing, or the car goes back to the
// earlier look.
void CarLoad::WindowClosed() { ApplySavedLook(); }
