#pragma once
// A car that is not bought stands on the turntable darkened, so it reads as locked before the price
// pill does; bought, it looks as it is. A tint on the model's renderers, over whatever colours its
// saved look gave them, so it needs nothing of the model's mesh or materials.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace Vordane::Menu {

class CarSelection;

class LockedLook : public Platform::Component {
public:
    Platform::Ref<CarSelection> selection;
    Platform::Color lockedTint{0.3f, 0.32f, 0.38f, 1.0f};

    // Whether the shown model is drawn as locked now.
    bool ShowsLocked() const { return _locked; }

    void LateUpdate() override;

private:
    Platform::Ref<Platform::GameObject> _tinted; // the model last tinted
    bool _locked = false;
};

// Sets the tint of every renderer under `model`, inactive parts (other wheels, the neon) included.
void TintModel(Platform::GameObject& model, Platform::Color tint);

} // namespace Vordane::Menu
