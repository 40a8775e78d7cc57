#pragma once
// JSON picture of the active scene: every object with its name, tag, activity, world position, parent
// and the text of any label on it. One line, for tests and tools.
#include <string>

namespace Platform {
class Runtime;
}

namespace Vordane::App {

std::string DumpSceneJson(const Platform::Runtime& runtime);

} // namespace Vordane::App
