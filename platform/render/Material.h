#pragma once
// A material: which built-in shader draws a surface, how it blends, and its named properties
// ("_Color", "_MainTex", "_Intensity", "_Alpha" ... see ShaderProperty.h). Materials are shared between
// renderers through std::shared_ptr; a renderer makes its own copy when the game reads its material
// (MeshRenderer::GetMaterial), so changing that copy changes only that renderer.
//
// Built-in shaders:
//   Lit     sun + hemisphere ambient + point/spot lights + projectors + fog, flat low-poly look;
//           colour = _Color x vertex colour x _MainTex; adds _EmissionColor x _Intensity
//   Glass   Lit with a sky reflection; opacity = _Color.a raised towards 1 by _Alpha
//   Unlit   _Color x vertex colour x _MainTex (+ emission), fogged; particles and skid marks use it
//   Paint   Lit (untextured) under a clear coat: a fresnel-weighted reflection of the scene's
//           surroundings (ReflectionMap.h); the vertex colour's alpha is how much coat a part has
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/PropertySet.h"
#include "platform/render/ShaderProperty.h"

namespace Platform {

enum class ShaderKind : uint8_t { Lit, Glass, Unlit, Paint };
enum class BlendMode : uint8_t { Opaque, Alpha, Additive };
// A lit, textured surface whose main texture the shader works out instead of fetching it; the
// texture stays the material's (its size sets the level of detail) and must show the same pattern.
enum class SurfacePattern : uint8_t { None, Windows, Paving, Road };

class Material {
public:
    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;

    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::White());
    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, Color color = Color::White()) {
        return std::make_shared<Material>(shader, color);
    }
    // A new material with the same shader, blend and properties (textures are shared, not copied).
    std::shared_ptr<Material> Clone() const;

    std::string name;

    ShaderKind Shader() const { return shader_; }
    // Glass turns alpha blending on; the others keep the blend mode.
    void SetShader(ShaderKind shader);
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend);
    bool IsTransparent() const { return blend_ != BlendMode::Opaque; }
    // Draw order: below TransparentQueue draws with the opaque pass (front to back), at or above it
    // sorted back to front with blending. Setting a blend resets it.
    int renderQueue = OpaqueQueue;
    bool cullBackFaces = true;
    SurfacePattern pattern = SurfacePattern::None;

    void SetColor(int id, Color value) { Touch(); props_.SetColor(id, value); }
    void SetColor(std::string_view name, Color value) { SetColor(ShaderProperty::ToId(name), value); }
    // A missing colour reads as transparent black, a missing float as 0.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::ToId(name)); }
    void SetFloat(int id, float value) { Touch(); props_.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderProperty::ToId(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::ToId(name)); }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { Touch(); props_.SetTexture(id, std::move(texture)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(ShaderProperty::ToId(name), std::move(texture));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(ShaderProperty::ToId(name)); }
    void SetTextureOffset(int id, Vector2 offset) { Touch(); props_.SetTextureOffset(id, offset); }
    void SetTextureOffset(std::string_view name, Vector2 offset) { SetTextureOffset(ShaderProperty::ToId(name), offset); }
    Vector2 GetTextureOffset(int id) const;
    void SetTextureScale(int id, Vector2 scale) { Touch(); props_.SetTextureScale(id, scale); }
    Vector2 GetTextureScale(int id) const;
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const;

    // The main colour and texture ("_Color", "_MainTex").
    Color GetColor() const { return GetColor(ShaderProperty::Color); }
    void SetColor(Color value) { SetColor(ShaderProperty::Color, value); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(ShaderProperty::MainTex); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(ShaderProperty::MainTex, std::move(texture)); }
    Vector2 MainTextureOffset() const { return GetTextureOffset(ShaderProperty::MainTex); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(ShaderProperty::MainTex, offset); }
    Vector2 MainTextureScale() const { return GetTextureScale(ShaderProperty::MainTex); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale(ShaderProperty::MainTex, scale); }

    const PropertySet& Properties() const { return props_; }
    // Bumped by every change.
    uint64_t Version() const { return version_; }

private:
    void Touch() { ++version_; }

    ShaderKind shader_;
    BlendMode blend_ = BlendMode::Opaque;
    PropertySet props_;
    uint64_t version_ = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace Platform
