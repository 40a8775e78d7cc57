#pragma once
// The car's own sounds: the engine, the gear-shift clip at each upshift, the crash sound, the tyres'
// skid, a loop whose volume and pitch follow the worst wheel's slip, and a thump when a jump lands, as
// loud as it came down hard. Silent in the garage.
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
class RigidBody;
} // namespace Platform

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
    // The crash is heard at full level this close (m), at least: from the chase camera it must still
    // top the horn, which plays in 2D.
    float crashFullWithin = 8.0f;
    std::string garageSceneName = "Garage";
    Platform::Ref<Platform::AudioSource> crashSound;
    // Null at Start takes the registry's layered form of EngineSound's name, if any.
    Platform::LoopLayersPtr engineLayers;
    float loadResponse = 10.0f; // 1/s: how quickly the engine's load follows the throttle
    // The skid: the registry's clip of this name unless one is given; silent below the onsets, full at
    // the fulls (slip ratio along the tyre, slip angle in radians across it).
    Platform::AudioClipPtr skidClip;
    std::string skidSoundName = "Skid";
    float skidForwardOnset = 0.25f, skidForwardFull = 0.8f;
    float skidSidewaysOnset = 0.12f, skidSidewaysFull = 0.35f;
    float skidVolume = 0.8f;
    float skidResponse = 12.0f; // 1/s
    // The landing: the registry's clip of this name unless one is given; played when a wheel touches
    // down after all four were off the ground for landingMinAir, silent below landingOnset of falling
    // speed, full at landingFull (m/s).
    Platform::AudioClipPtr landingClip;
    std::string landingSoundName = "Landing";
    float landingMinAir = 0.25f; // s
    float landingOnset = 3.0f, landingFull = 11.0f;

    void ChangeGear();
    void SetEngineVolume(float volume);
    // Engine speed as a pitch of EngineSound: PitchMin at revs 0 to PitchMax at revs 1.
    float EnginePitch() const;
    // 0 (off the throttle, or braking) .. 1 (full throttle the way the car is going), smoothed.
    float EngineLoad() const { return load_; }
    // The sources playing the engine's layers, in the layers' order (the first is audioSource); empty
    // when the engine is a single clip.
    const std::vector<Platform::Ref<Platform::AudioSource>>& LayerSources() const { return layerSources_; }
    // 0 (tyres gripping) .. 1 (sliding hard), smoothed; what the skid's volume follows.
    float SkidAmount() const { return skid_; }
    Platform::AudioSource* SkidSource() const;
    Platform::AudioSource* LandingSource() const;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    float TargetLoad() const;
    float TargetSkid() const;
    void UpdateSkid();
    void UpdateLanding();
    // A source of the car's beside the engine, heard the way the engine is.
    Platform::AudioSource& AddSourceLikeEngine(const Platform::AudioClipPtr& clip);
    void StartLayers(Platform::AudioSource& engine);

    std::vector<Platform::Ref<Platform::AudioSource>> layerSources_;
    std::vector<float> gains_, pitches_;
    float engineVolume_ = 1.0f;
    float load_ = 0.0f;
    float skid_ = 0.0f;
    Platform::Ref<Platform::AudioSource> skidSource_;
    Platform::Ref<Platform::AudioSource> landingSource_;
    Platform::Ref<Platform::RigidBody> body_; // the car's, read for its falling speed
    float airborne_ = 0.0f; // s with every wheel off the ground
    float falling_ = 0.0f;  // m/s downwards, the last frame in the air
    int lastGear_ = 0;
};
