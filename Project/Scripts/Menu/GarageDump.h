#pragma once
// The garage as a script can follow it: the shown car's index, name, lock state, price and currency,
// and its upgrade levels, as the body of a JSON object ("carIndex": 2, ...). Empty outside the garage.
#include <string>

namespace Platform {
class Runtime;
}

namespace Vordane::Menu {

std::string DumpGarageJson(const Platform::Runtime& runtime);

} // namespace Vordane::Menu
