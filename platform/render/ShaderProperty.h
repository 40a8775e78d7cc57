#pragma once
// Names of material properties turned into small integer ids once ("_Color" → 0), so hot code can set
// properties without string compares. Ids are stable for the life of the process. Main thread only.
#include <string>
#include <string_view>

namespace Platform::ShaderProperty {

// Interns the name; the same name always gives the same id.
int ToId(std::string_view name);
// The name of an id; empty for an id never handed out.
const std::string& Name(int id);

// Properties the built-in shaders read:
inline constexpr int Color = 0;         // "_Color": base colour; alpha is opacity for blended materials
inline constexpr int MainTex = 1;       // "_MainTex": base texture (offset and scale per texture slot)
inline constexpr int Alpha = 2;         // "_Alpha": glass only: 0 keeps the colour's see-through, 1 is opaque
inline constexpr int Intensity = 3;     // "_Intensity": scales the emission ("_EmissionColor")
inline constexpr int EmissionColor = 4; // "_EmissionColor": light the surface gives off (HDR, may exceed 1)
inline constexpr int Smoothness = 5;    // "_Smoothness": 0 matte .. 1 glossy sun highlight

} // namespace Platform::ShaderProperty
