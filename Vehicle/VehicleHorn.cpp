#include "Vehicle/VehicleHorn.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"

using namespace Platform;

void VehicleHorn::Start() { StartRoutine(FindHorn()); }

Routine VehicleHorn::FindHorn() {
    co_await EndOfFrame();
    if (GameObject* go = GetRuntime().Find("HornSource")) hornSource = go->GetComponent<AudioSource>();
}

void VehicleHorn::HornOn() {
    if (AudioSource* s = hornSource.Get(); s && !s->IsPlaying()) s->Play();
}

void VehicleHorn::HornOff() {
    if (AudioSource* s = hornSource.Get(); s && s->IsPlaying()) s->Stop();
}
