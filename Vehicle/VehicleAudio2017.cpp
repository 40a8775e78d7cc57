#include "Vehicle/VehicleAudio2017.h"

#include <algorithm>

#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collision.h"

using namespace Platform;

void VehicleAudio2017::Start() {
    m_CarController = GetComponent<VehicleController2017>();
    AudioSource& gear = GetGameObject().AddComponent<AudioSource>();
    gear.loop = false;
    gear.playOnCreate = false;
    gear.spatialBlend = 0.0f;
    gear.volume = gearVolume;
    gearSource = &gear;

    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (AudioSource* engine = audioSource.Get(); engine && engine != &gear) {
        engine->clip = EngineSound;
        engine->loop = true;
        engine->Play();
    }
    const std::string& scene = GetRuntime().ActiveSceneName();
    if (scene.find("Garage") != std::string::npos || scene == garageSceneName) {
        if (AudioSource* engine = audioSource.Get()) engine->Stop();
        SetEnabled(false);
    }
}

float VehicleAudio2017::EnginePitch() const {
    const VehicleController2017* car = m_CarController.Get();
    const float revs = car ? car->Revs : 0.0f;
    return std::min(PitchMin * (1.0f - revs) + PitchMax * revs, PitchMax) * pitchMultiplier;
}

void VehicleAudio2017::Update() {
    if (AudioSource* engine = audioSource.Get()) engine->pitch = EnginePitch();
}

void VehicleAudio2017::SetEngineVolume(float volume) {
    if (AudioSource* engine = audioSource.Get()) engine->volume = volume;
}

void VehicleAudio2017::OnCollisionEnter(const Collision& collision) {
    AudioSource* crash = crashSound.Get();
    if (crash && collision.relativeVelocity.Magnitude() > crashVelocity && !crash->IsPlaying()) crash->Play();
}

void VehicleAudio2017::ChangeGear() {
    if (AudioSource* gear = gearSource.Get()) {
        gear->clip = gearShiftClip;
        gear->Play();
    }
}
