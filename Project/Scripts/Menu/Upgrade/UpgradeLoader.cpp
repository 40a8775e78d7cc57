#include "Scripts/Menu/Upgrade/UpgradeLoader.h"

#include "Saves/SaveKeys.h"
#include "Scripts/Services.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>

namespace Vordane::Menu {
namespace {
// Where the gears that a TOP SPEED level strengthens begin: share of the car's stock maxSpeed.
constexpr float TopGearsFrom = 0.5f;
} // namespace

void UpgradeLoader::FillTables(float baseEngine, float baseMaxSpeed, float baseBrake, const UpgradeTables& tables) {
    for (int level = 0; level < UpgradeLevels; ++level) {
        enginePower[size_t(level)] = baseEngine * tables.Effect(UpgradeQuality::Engine, level);
        maxSpeed[size_t(level)] = baseMaxSpeed * tables.Effect(UpgradeQuality::Speed, level);
        brakeUpgrade[size_t(level)] = baseBrake * tables.Effect(UpgradeQuality::Brake, level);
        // Grip keeps the bare factor because it later multiplies each tyre's own stiffness: with a
        // base of 1000 and a factor of 1.2, power is 1200 and grip 1.2.
        engineGrip[size_t(level)] = tables.Effect(UpgradeQuality::Engine, level);
        brakeGrip[size_t(level)] = tables.Effect(UpgradeQuality::Brake, level);
    }
}

int UpgradeLoader::Level(std::string_view key) const {
    const std::optional<std::string> composed = ComposeKey(key, _carIndex);
    if (!composed) return 0;
    return ClampUpgradeLevel(Prefs(GetRuntime()).GetInt(*composed, 0), *composed);
}

void UpgradeLoader::Start() {
    auto* controller = GetComponent<VehicleController2017>();
    if (!controller) {
        Platform::Log::Warning("UpgradeLoader on \"" + Name() + "\" has no controller to upgrade");
        return;
    }
    const size_t engine = size_t(Level(EngineKey)), speed = size_t(Level(SpeedKey)), brake = size_t(Level(BrakeKey));
    controller->enginePower = enginePower[engine];
    controller->maxSpeed = maxSpeed[speed];
    controller->brakePower = brakeUpgrade[brake];
    // The drag that triples past maxSpeed caps a car only if its engine gets it there, and against the
    // cruise drag no stock car's does. So the level also gives the gears above city speeds its share of
    // torque: the speed a car settles at on a long road rises with the level, as its stat bar does, and
    // below those gears (everything the career asks for) the car drives as stock. The driven tyres'
    // forward grip carries that torque on top of the engine level's.
    const float topEnd = maxSpeed[0] > 0.0f ? maxSpeed[speed] / maxSpeed[0] : 1.0f;
    const float gearBand = controller->nextGearSpeed / float(std::max(1, controller->numberOfGears));
    for (size_t gear = 0; gear < controller->gearsPower.size(); ++gear)
        if (float(gear) * gearBand >= TopGearsFrom * maxSpeed[0]) controller->gearsPower[gear] *= topEnd;
    for (size_t i = 0; i < controller->Wheel_Colliders.size(); ++i) {
        Platform::WheelCollider* wheel = controller->Wheel_Colliders[i].Get();
        if (!wheel) continue;
        const bool driven = i >= 2; // 0 and 1 steer, 2 and 3 drive
        wheel->settings.forwardFriction.stiffness *=
            driven ? std::max(engineGrip[engine] * topEnd, brakeGrip[brake]) : brakeGrip[brake];
    }
}

} // namespace Vordane::Menu
