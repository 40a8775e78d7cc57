#pragma once
// One car of the roster as designers describe it.
#include <cstdint>
#include <memory>

#include "Scripts/Data/CarTuning.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"

namespace Vordane {

struct CarData {
    Platform::Template CarModel;              // builds the car for the scene's use (Content/Cars/RosterCar)
    int32_t Cost = 0;                         // dollars, or coins for a vip purchase button
    bool Vip = false;                         // sold for coins only (Cost is then in coins)
    int32_t Index = 0;                        // no operation reads it
    CarTuning Tuning;                         // the figures the garage's stats show
    std::shared_ptr<Platform::Texture> Picture; // no operation reads it
    std::shared_ptr<Platform::Texture> Stats; // the car's statistics, shown while it is on display
};

} // namespace Vordane
