#pragma once
// Per-renderer overrides of material properties. A renderer with a block draws as if its materials
// had these values, without copying or changing the materials, so many renderers can share one
// material (and still batch together) while each shows its own colour. The built-in shaders honour
// "_Color", "_Intensity", "_EmissionColor", "_Alpha" and "_MainTex" from a block.
#include <string_view>

#include "platform/render/PropertySet.h"
#include "platform/render/ShaderProperty.h"

namespace Platform {

class MaterialPropertyBlock {
public:
    void SetColor(int id, Color value) { props_.SetColor(id, value); }
    void SetColor(std::string_view name, Color value) { SetColor(ShaderProperty::ToId(name), value); }
    void SetFloat(int id, float value) { props_.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderProperty::ToId(name), value); }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { props_.SetTexture(id, std::move(texture)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(ShaderProperty::ToId(name), std::move(texture));
    }

    // A missing colour reads as transparent black, a missing float as 0.
    Color GetColor(int id) const {
        const Color* c = props_.FindColor(id);
        return c ? *c : Color(0, 0, 0, 0);
    }
    Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::ToId(name)); }
    float GetFloat(int id) const {
        const float* f = props_.FindFloat(id);
        return f ? *f : 0.0f;
    }
    float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::ToId(name)); }
    std::shared_ptr<Texture> GetTexture(int id) const {
        const TextureSlot* t = props_.FindTexture(id);
        return t ? t->texture : nullptr;
    }
    bool HasColor(int id) const { return props_.FindColor(id) != nullptr; }
    bool HasFloat(int id) const { return props_.FindFloat(id) != nullptr; }

    bool IsEmpty() const { return props_.Empty(); }
    void Clear() { props_.Clear(); }
    const PropertySet& Properties() const { return props_; }

private:
    PropertySet props_;
};

} // namespace Platform
