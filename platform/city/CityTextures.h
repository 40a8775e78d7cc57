#pragma once
// Small textures drawn from code for the city's surfaces. Kept small on purpose: CI samples them
// with a software rasteriser. All repeat and are mipmapped.
#include <memory>

#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace Platform::CityTextures {

// Asphalt atlas, repeating along v (one period is RoadPeriod metres of road). Across u it holds
// three strips, each edged with plain asphalt so filtering never bleeds markings between them.
// The city's roads work the same atlas out in the shader (SurfacePattern::Road in GlShaders.cpp):
// change both together.
inline constexpr float RoadPeriod = 8.0f;
inline constexpr Vector2 RoadStrip{0.0f, 0.5f};     // a whole carriageway: edge lines, dashed centre line
inline constexpr Vector2 ZebraStrip{0.5f, 0.75f};   // white bars across the road
inline constexpr Vector2 PlainStrip{0.75f, 1.0f};   // bare asphalt for junctions
std::shared_ptr<Texture> RoadAtlas();

// Light paving slabs; one texture covers PavingPeriod metres square. The city's paving works the
// same slabs out in the shader (SurfacePattern::Paving in GlShaders.cpp): change both together.
inline constexpr float PavingPeriod = 2.0f;
std::shared_ptr<Texture> Paving();

// Lawn speckle; GrassPeriod metres square.
inline constexpr float GrassPeriod = 4.0f;
std::shared_ptr<Texture> Grass();

// One window in a white wall: a cell one window column wide and one floor high. Multiplied by the
// wall's vertex colour. WallTexel is a uv inside the plain wall, for faces that want no window.
// The city's walls work the same cell out in the shader (SurfacePattern::Windows in GlShaders.cpp):
// change both together.
inline constexpr Vector2 WallTexel{0.04f, 0.04f};
std::shared_ptr<Texture> Window();

} // namespace Platform::CityTextures
