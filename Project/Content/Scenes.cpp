#include "Content/Scenes.h"

#include "Content/City/CityScene.h"
#include "Content/Demo/DemoScene.h"
#include "Content/Showcase/ShowcaseScene.h"
#include "Content/TestTrack/TestTrackScene.h"
#include "platform/core/Runtime.h"

namespace Vordane {

void RegisterScenes(Platform::Runtime& runtime) {
    runtime.RegisterScene(std::string(CitySceneName), BuildCityScene);
    runtime.RegisterScene(std::string(DemoSceneName), BuildDemoScene);
    runtime.RegisterScene(std::string(ShowcaseSceneName), BuildShowcaseScene);
    runtime.RegisterScene(std::string(TestTrackSceneName), BuildTestTrackScene);
}

std::string_view FirstSceneName() { return CitySceneName; }

} // namespace Vordane
