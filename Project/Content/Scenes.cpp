#include "Content/Scenes.h"

#include "Content/Demo/DemoScene.h"
#include "platform/core/Runtime.h"

namespace Vordane {

void RegisterScenes(Platform::Runtime& runtime) { runtime.RegisterScene(std::string(DemoSceneName), BuildDemoScene); }

std::string_view FirstSceneName() { return DemoSceneName; }

} // namespace Vordane
