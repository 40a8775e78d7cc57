#pragma once
// Makes a lamp's material glow with a light the car's controller switches (the reverse lamp): the
// material's "_Intensity" follows the light's intensity.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace Vordane {

class LampGlow : public Platform::Component {
public:
    void Follow(Platform::Light& light, Platform::MaterialPtr material);
    void LateUpdate() override;

private:
    Platform::Ref<Platform::Light> light_;
    Platform::MaterialPtr material_;
    float shown_ = -1.0f;
};

} // namespace Vordane
