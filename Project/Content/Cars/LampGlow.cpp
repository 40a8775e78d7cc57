#include "Content/Cars/LampGlow.h"

namespace Vordane {

void LampGlow::Follow(Platform::Light& light, Platform::MaterialPtr material) {
    light_ = &light;
    material_ = std::move(material);
    LateUpdate();
}

void LampGlow::LateUpdate() {
    const Platform::Light* light = light_.Get();
    if (!light || !material_) return;
    // Only on a change: a material's every write marks it changed for the renderer.
    if (light->intensity == shown_) return;
    shown_ = light->intensity;
    material_->SetFloat("_Intensity", shown_);
}

} // namespace Vordane
