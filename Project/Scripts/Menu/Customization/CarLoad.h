#pragma once
// The appearance loader on every car model: when the model first becomes active (in the garage when
// it is first shown, in the city when it is spawned) it records the authored body, window and neon
// colours as the car's defaults, then rebuilds the saved look: body paint, window tint and strength,
// neon colour and switch, wheel model, body height and camber. All keys are a prefix and the car's
// roster index; the apply operations take that index last and ignore any other, so one event heard by
// every started model changes only the car it names.
//
// Saved values are checked before use: a colour component outside 0..1, a wheel model the car does
// not have, a body height or camber past what the car can carry are clamped or ignored with a warning.
// While a customisation window is open the car follows it; closing the window puts back the saved look.
#include <array>
#include <memory>
#include <vector>

#include "Saves/SaveKeys.h"
#include "Scripts/CarParts.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace Platform {
class Material;
class MeshRenderer;
class PrefsStore;
class Projector;
} // namespace Platform

// One renderer to colour: MeshIndex -1 colours the whole renderer through the kind's shared property
// block (the shared material stays untouched); 0 or more colours the renderer's own copy of that slot.
struct VehicleRenderer {
    Platform::Ref<Platform::MeshRenderer> Render;
    int MeshIndex = -1;
};

class CarLoad : public Platform::Component {
public:
    // How far the saved body height may move the body (m) and the camber's range; beyond is clamped.
    static constexpr float MaxCollapse = 0.2f;
    static constexpr float MaxCamber = 1.0f;
    static constexpr float CamberDegrees = -30.0f; // wheel lean per unit of camber
    static constexpr float NeonGlow = 1.6f;        // the under-glow's strength on the ground

    int _index = 0;
    std::vector<VehicleRenderer> _carFrameRenderers;
    std::vector<VehicleRenderer> _mirrorRenderers;
    Platform::Ref<Platform::Projector> _neon;
    Platform::Ref<Platform::GameObject> _body;  // raised and lowered by the saved body height
    std::vector<Vordane::CarWheelParts> _wheels; // rims swapped, every part leaned by the camber

    void UpdateColor(float h, float s, float v, int index);
    void UpdateGlassColor(float h, float s, float v, int index);
    void UpdateGlass(float amount, int index);
    void UpdateNeon(float h, float s, float v, int index);
    void UpdateNeonVisibility(bool isVisible, int index);
    void UpdateWheel(int wheelIndex, int index);
    void UpdateCollapse(float amount, float camber, int index);
    // Reapplies the saved colours, neon and window strength.
    void UpdateColor();
    // Reapplies the whole saved look (colours, wheels, height and camber).
    void ApplySavedLook();

    // The authored colour of the first body entry's material (not the paint shown over it).
    Platform::Color GetColor() const;

    // The colour the car shows when no window previews: the bought triple when its hue key exists,
    // else the recorded defaults. The windows load their controls from it and revert to it.
    enum class LookColor { Body, Glass, Neon };
    static Vordane::Hsv SavedColor(const Platform::PrefsStore& prefs, LookColor which, int index);
    int GetIndex() const { return _index; }
    void SetIndex(int index) { _index = index; }
    bool HasStarted() const { return _started; }
    // The neon's on/off as built: what the car shows while no switch is bought.
    bool NeonAuthoredOn() const { return _neonAuthoredOn; }

    void OnColorWindowActivated(bool isActivated);
    void OnGlassWindowActivated(bool isActivated);
    void OnNeonWindowActivated(bool isActivated);
    void OnRimsWindowActivated(bool isActivated);
    void OnCollapseWindowActivated(bool isActivated);

    void Start() override;
    void OnDestroy() override;

private:
    void RecordDefaults();
    void WindowClosed();

    Platform::MaterialPropertyBlock _carPropertyBlock;
    Platform::MaterialPropertyBlock _mirrorPropertyBlock;
    std::shared_ptr<Platform::Material> _neonCustomMaterial;
    Platform::Vector3 _startBody;
    bool _neonAuthoredOn = false; // shown while no on/off is saved, also after a preview switched it
    bool _started = false;
    Platform::ConnectionSet _windowEvents;
};
