#pragma once
// The garage as a script can follow it: the shown car's index, name, lock state, price and currency,
// and its upgrade levels, as the body of a JSON object ("carIndex": 2, ...). Empty outside the garage.
#include <string>

namespace Platform {
class Runtime;
}

namespace Vordane::Menu {

std::string DumpGarageJson(const Platform::Runtime& runtime);

// The shown car's look as drawn (JSON object): body colour and glass tint (rgb), glass strength,
// neon colour and switch, the rim shown, the body's height over the axles (m) and the wheels' lean
// (degrees, front left). Empty outside the garage or before the car has started.
std::string DumpCarLookJson(const Platform::Runtime& runtime);

} // namespace Vordane::Menu
