/*
 * Starts and stops one audio source, testing its state before each call, so a repeated press does
 * not restart a sound that is already playing and a missing source is passed over.
 */
#include "Vehicle/VehicleHorn.h"

#include "Vehicle/PlayerCar.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using namespace Platform;

void VehicleHorn::Start() {
    if (hornSource.IsNull()) Log::Warning("VehicleHorn on \"" + Name() + "\" has no horn source");
    _carChanged = PlayerCar::Of(GetRuntime()).Changed.Connect([this](Ref<VehicleController2017>) { HornOff(); });
}

void VehicleHorn::HornOn() {
    if (AudioSource* s = hornSource.Get(); s && !s->IsPlaying()) s->Play();
}

void VehicleHorn::HornOff() {
    if (AudioSource* s = hornSource.Get(); s && s->IsPlaying()) s->Stop();
}
