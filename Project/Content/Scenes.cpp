#include "Content/Scenes.h"

#include "Content/Boot/BootScene.h"
#include "Content/City/CityScene.h"
#include "Content/Garage/GarageScene.h"
#include "Content/Demo/DemoScene.h"
#include "Content/Showcase/ShowcaseScene.h"
#include "Content/TestTrack/TestTrackScene.h"
#include "platform/core/Runtime.h"

#include <algorithm>

namespace Vordane {

namespace {

struct SceneEntry {
    std::string_view name;
    void (*build)(Platform::Scene&);
};

// The game's three scenes, then the ones kept for development (a car on a test track, a showroom, a demo).
constexpr SceneEntry Entries[] = {
    {BootSceneName, BuildBootScene},         {GarageSceneName, BuildGarageScene},
    {CitySceneName, BuildCityScene},         {DemoSceneName, BuildDemoScene},
    {ShowcaseSceneName, BuildShowcaseScene}, {TestTrackSceneName, BuildTestTrackScene},
};

} // namespace

void RegisterScenes(Platform::Runtime& runtime) {
    for (const SceneEntry& e : Entries) runtime.RegisterScene(std::string(e.name), e.build);
}

std::vector<std::string_view> SceneNames() {
    std::vector<std::string_view> names;
    for (const SceneEntry& e : Entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::string_view FirstSceneName() { return BootSceneName; }

} // namespace Vordane
