#pragma once
// The car's own sounds: the engine loop whose pitch follows the controller's revs (dipped in volume by
// the gearbox while it shifts), the gear-shift clip and the crash sound. Silent in the garage.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"

namespace Platform {
class AudioSource;
}

class VehicleController2017;

class VehicleAudio2017 : public Platform::Component {
public:
    // Reads the revs and slip the controller worked out this frame.
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Late;
    Platform::AudioClipPtr EngineSound;
    Platform::Ref<Platform::AudioSource> gearSource;
    Platform::AudioClipPtr gearShiftClip;
    float gearVolume = 1.0f;
    float pitchMultiplier = 1.0f;
    float PitchMin = 0.4343f; // engine pitch at revs 0
    float PitchMax = 1.7f;    // and at revs 1
    Platform::Ref<Platform::AudioSource> audioSource;
    Platform::Ref<VehicleController2017> m_CarController;
    float crashVelocity = 10.0f; // m/s of impact above which the crash sound plays
    std::string garageSceneName = "Garage";
    Platform::Ref<Platform::AudioSource> crashSound;

    void ChangeGear();
    void SetEngineVolume(float volume);
    float EnginePitch() const;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
};
