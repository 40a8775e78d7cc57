/*
 * Keeps a material's shader, blend mode and draw queue consistent and reads its properties with
 * defaults for missing ones. The setters here go through Touch(), so a changed Version() tells a
 * holder that the material differs.
 */
#include "platform/render/Material.h"

namespace Platform {

Material::Material(ShaderKind shader, Color color) : shader_(shader) {
    props_.SetColor(ShaderProperty::Color, color);
    props_.SetFloat(ShaderProperty::Intensity, 1.0f);
    if (shader == ShaderKind::Glass) SetBlend(BlendMode::Alpha);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name.empty() ? std::string("(copy)") : name + " (copy)";
    // The copy is a separate object and counts its own changes from 1.
    copy->version_ = 1;
    return copy;
}

void Material::SetShader(ShaderKind shader) {
    shader_ = shader;
    // Only an opaque material is switched, so one already set to Additive stays additive as glass.
    if (shader == ShaderKind::Glass && blend_ == BlendMode::Opaque) SetBlend(BlendMode::Alpha);
    Touch();
}

void Material::SetBlend(BlendMode blend) {
    blend_ = blend;
    // This overwrites a custom renderQueue, so set the queue after the blend.
    renderQueue = blend == BlendMode::Opaque ? OpaqueQueue : TransparentQueue;
    Touch();
}

Color Material::GetColor(int id) const {
    const Color* c = props_.FindColor(id);
    return c ? *c : Color(0, 0, 0, 0);
}

float Material::GetFloat(int id) const {
    const float* f = props_.FindFloat(id);
    return f ? *f : 0.0f;
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const TextureSlot* t = props_.FindTexture(id);
    return t ? t->texture : nullptr;
}

Vector2 Material::GetTextureOffset(int id) const {
    const TextureSlot* t = props_.FindTexture(id);
    return t ? t->offset : Vector2(0, 0);
}

// The default scale of 1 and offset of 0 leave uvs unchanged.
Vector2 Material::GetTextureScale(int id) const {
    const TextureSlot* t = props_.FindTexture(id);
    return t ? t->scale : Vector2(1, 1);
}

bool Material::HasProperty(int id) const {
    return props_.FindColor(id) || props_.FindFloat(id) || props_.FindTexture(id);
}

bool Material::HasProperty(std::string_view name) const { return HasProperty(ShaderProperty::ToId(name)); }

} // namespace Platform
