#pragma once
// GLSL ES 3.00 sources of the built-in shaders. Each program is one source compiled with a few
// #defines; see GlShaders.cpp for what each reads.
#include <string>

namespace Platform::GlShaders {

// Vertex attribute locations shared by every mesh program (the instance buffer feeds 4..8).
inline constexpr unsigned PositionAttribute = 0;
inline constexpr unsigned NormalAttribute = 1;
inline constexpr unsigned UvAttribute = 2;
inline constexpr unsigned ColorAttribute = 3;
inline constexpr unsigned InstanceRow0Attribute = 4; // rows 0..2 at 4, 5, 6
inline constexpr unsigned InstanceColorAttribute = 7;
inline constexpr unsigned InstanceEmissionAttribute = 8;
inline constexpr unsigned UvDensityAttribute = 9; // log2 texture units per model metre (UvDensity.h)

inline constexpr int MaxLightsPerDraw = 2; // a car lights two lamps at a time (brake or reverse)

// `defines` are lines such as "#define LIT\n" placed after the version line.
std::string MeshVertex(const std::string& defines);
std::string MeshFragment(const std::string& defines);
std::string SkyVertex();
std::string SkyFragment();
std::string OverlayVertex();
std::string OverlayFragment();
std::string OverlayPlainFragment();
std::string ShadowVertex();
std::string ShadowFragment();
std::string FillVertex();
std::string FillFragment();

} // namespace Platform::GlShaders
