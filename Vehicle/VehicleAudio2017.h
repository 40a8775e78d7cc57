#pragma once
// The car's own sounds: the engine, the gear-shift clip at each upshift and the crash sound. Silent in
// the garage.
//
// The engine is its layered form when the clip registry has one under EngineSound's name (loops at
// several revs and on / off the throttle, crossfaded by the controller's revs and throttle, each pitched
// to the revs and all heard through the same fixed resonances; see Platform::LoopLayers), else
// EngineSound alone with its pitch following the revs. Either way the gearbox dips its volume while it
// shifts.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/LoopLayers.h"
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"

namespace Platform {
class AudioSource;
}

class VehicleController2017;

class VehicleAudio2017 : public Platform::Component {
public:
    // Reads the revs, throttle and gear the controller worked out this frame.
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
    // Null at Start takes the registry's layered form of EngineSound's name, if any.
    Platform::LoopLayersPtr engineLayers;
    float loadResponse = 10.0f; // 1/s: how quickly the engine's load follows the throttle

    void ChangeGear();
    void SetEngineVolume(float volume);
    // Engine speed as a pitch of EngineSound: PitchMin at revs 0 to PitchMax at revs 1.
    float EnginePitch() const;
    // 0 (off the throttle, or braking) .. 1 (full throttle the way the car is going), smoothed.
    float EngineLoad() const { return load_; }
    // The sources playing the engine's layers, in the layers' order (the first is audioSource); empty
    // when the engine is a single clip.
    const std::vector<Platform::Ref<Platform::AudioSource>>& LayerSources() const { return layerSources_; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    float TargetLoad() const;
    void StartLayers(Platform::AudioSource& engine);

    std::vector<Platform::Ref<Platform::AudioSource>> layerSources_;
    std::vector<float> gains_, pitches_;
    float engineVolume_ = 1.0f;
    float load_ = 0.0f;
    int lastGear_ = 0;
};
