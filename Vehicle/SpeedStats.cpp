/*
 * Start connects to the player car's changes and also copies the handle held now, because a car
 * set earlier raises no new event; UpdateSpeed then rewrites the label each frame.
 */
#include "Vehicle/SpeedStats.h"

#include <cmath>

#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/Format.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"

void SpeedStats::Start() {
    PlayerCar& player = PlayerCar::Of(GetRuntime());
    _carChanged = player.Changed.Connect([this](Platform::Ref<VehicleController2017> car) { _vehicle = car; });
    _vehicle = player.Handle();
}

int SpeedStats::RoundSpeed(float kmh) {
    // rint follows the default rounding mode, which is to the nearest with ties to even.
    return int(std::rint(kmh));
}

void SpeedStats::UpdateSpeed() {
    const VehicleController2017* car = _vehicle.Get();
    Platform::Ui::Label* label = _speedText.Get();
    // With no car, the label keeps its last text.
    if (!car || !label) return;
    label->SetText(Platform::Format(_speedTemplate, RoundSpeed(std::fabs(car->EngineSpeed()))));
}
