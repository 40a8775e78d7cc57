/*
 * Turns the state of the car's controller, wheels and body into sound. Start finds or adds the
 * sources and settles whether the engine runs as several layered loops or as one clip; a non-empty
 * layerSources_ marks the layered form from then on. Each Update compares gears, then steers the
 * skid and landing sounds, and last the engine's pitch and volume. Load and skid are smoothed
 * values carried from frame to frame, while collisions and engine volume changes arrive through
 * their own calls.
 */
#include "Vehicle/VehicleAudio2017.h"

#include <algorithm>
#include <cmath>

#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

using namespace Platform;

void VehicleAudio2017::Start() {
    m_CarController = GetComponent<VehicleController2017>();
    if (VehicleController2017* car = m_CarController.Get()) body_ = car->GetComponent<RigidBody>();
    AudioSource& gear = GetGameObject().AddComponent<AudioSource>();
    gear.loop = false;
    gear.playOnCreate = false;
    gear.spatialBlend = 0.0f;
    gear.volume = gearVolume;
    gearSource = &gear;
    // Starting from the car's present gear keeps the first Update from taking it for an upshift.
    if (const VehicleController2017* car = m_CarController.Get()) lastGear_ = car->currentGear;

    // The gear source is already on the object here, so this lookup can return it when there is no
    // other; hence the comparisons with gear before anything is treated as the engine.
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    // The gear shifts are the engine's: they go where it goes (its mixer group).
    if (const AudioSource* engine = audioSource.Get(); engine && engine != &gear) gear.output = engine->output;
    if (!engineLayers && EngineSound) engineLayers = AudioClips::Layers(GetRuntime(), EngineSound->Name());
    if (AudioSource* engine = audioSource.Get(); engine && engine != &gear) {
        if (engineLayers && !engineLayers->layers.empty()) {
            StartLayers(*engine);
        } else {
            engine->clip = EngineSound;
            engine->loop = true;
            engine->Play();
        }
    }
    if (AudioSource* crash = crashSound.Get()) {
        // Raises the near distance first and then keeps the far one from falling below it:
        // distances of 1 and 5 with crashFullWithin at 8 both become 8.
        crash->minDistance = std::max(crash->minDistance, crashFullWithin);
        crash->maxDistance = std::max(crash->maxDistance, crash->minDistance);
    }
    AudioClips* clips = AudioClips::Of(GetRuntime());
    if (!skidClip && clips && clips->Has(skidSoundName)) skidClip = clips->Get(skidSoundName);
    if (!landingClip && clips && clips->Has(landingSoundName)) landingClip = clips->Get(landingSoundName);
    if (skidClip) {
        AudioSource& skid = AddSourceLikeEngine(skidClip);
        skid.loop = true;
        skid.volume = 0.0f; // runs silent, in step, until a tyre slides
        skid.Play();
        skidSource_ = &skid;
    }
    if (landingClip) {
        // Heard from where the car is, like the engine, but a jolt like a crash: with the crash's group.
        AudioSource& landing = AddSourceLikeEngine(landingClip);
        if (const AudioSource* crash = crashSound.Get()) landing.output = crash->output;
        landingSource_ = &landing;
    }
    const std::string& scene = GetRuntime().ActiveSceneName();
    // Any scene with "Garage" in its name counts, as does an exact match with garageSceneName. The
    // loops were started above, so each has to be stopped here.
    if (scene.find("Garage") != std::string::npos || scene == garageSceneName) {
        if (AudioSource* engine = audioSource.Get()) engine->Stop();
        if (AudioSource* skid = skidSource_.Get()) skid->Stop();
        for (const Ref<AudioSource>& layer : layerSources_)
            if (AudioSource* s = layer.Get()) s->Stop();
        SetEnabled(false);
    }
}

// Without an engine source the new one is 2D and keeps its own default distances and output.
AudioSource& VehicleAudio2017::AddSourceLikeEngine(const AudioClipPtr& clip) {
    AudioSource& s = GetGameObject().AddComponent<AudioSource>();
    const AudioSource* engine = audioSource.Get();
    s.playOnCreate = false;
    s.spatialBlend = engine ? engine->spatialBlend : 0.0f;
    if (engine) {
        s.minDistance = engine->minDistance;
        s.maxDistance = engine->maxDistance;
        s.output = engine->output;
    }
    s.clip = clip;
    return s;
}

// Every layer plays from the start, most of them silent: a layer faded in later is already running
// in step, and the mixer skips the silent ones.
void VehicleAudio2017::StartLayers(AudioSource& engine) {
    const auto& layers = engineLayers->layers;
    layerSources_.clear();
    for (size_t i = 0; i < layers.size(); ++i) {
        // The first layer reuses the engine's own source, so audioSource stays valid as layer 0;
        // the others copy how it is heard.
        AudioSource& s = i == 0 ? engine : GetGameObject().AddComponent<AudioSource>();
        if (i > 0) {
            s.playOnCreate = false;
            s.spatialBlend = engine.spatialBlend;
            s.minDistance = engine.minDistance;
            s.maxDistance = engine.maxDistance;
            s.rolloff = engine.rolloff;
            s.output = engine.output;
        }
        s.clip = layers[i].clip;
        s.filter = engineLayers->filter;
        s.loop = true;
        s.volume = 0.0f;
        s.Play();
        layerSources_.emplace_back(&s);
    }
    // Update reads both by layer index, so they need one entry for each layer source.
    gains_.assign(layers.size(), 0.0f);
    pitches_.assign(layers.size(), 1.0f);
}

float VehicleAudio2017::EnginePitch() const {
    const VehicleController2017* car = m_CarController.Get();
    const float revs = car ? car->Revs : 0.0f;
    // Blends linearly between the two pitches: with the defaults, revs of 0.5 give 0.2172 + 0.85,
    // about 1.067. The cap comes before pitchMultiplier, so a multiplier above 1 can still go past
    // PitchMax. Without a car the revs count as 0.
    return std::min(PitchMin * (1.0f - revs) + PitchMax * revs, PitchMax) * pitchMultiplier;
}

float VehicleAudio2017::TargetLoad() const {
    const VehicleController2017* car = m_CarController.Get();
    if (!car || !car->canControll) return 0.0f;
    // Pushing the way the car goes loads the engine; the same pedal against it is the brake.
    const float throttle = car->throttleInput;
    // In reverse the sign flips: a throttle of -0.6 gives a load of 0.6, while +0.6 is braking and
    // gives 0.
    const bool driving = car->reversing ? throttle < 0.0f : throttle > 0.0f;
    return driving ? Math::Clamp01(std::fabs(throttle)) : 0.0f;
}

AudioSource* VehicleAudio2017::SkidSource() const { return skidSource_.Get(); }

float VehicleAudio2017::TargetSkid() const {
    const VehicleController2017* car = m_CarController.Get();
    if (!car) return 0.0f;
    // Maps onset to 0 and full to 1, so the two must differ. With the defaults a forward slip of
    // 0.525 gives 0.275 / 0.55 = 0.5.
    const auto ramp = [](float x, float onset, float full) { return Math::Clamp01((x - onset) / (full - onset)); };
    float worst = 0.0f;
    for (const Ref<WheelCollider>& ref : car->Wheel_Colliders) {
        WheelHit hit;
        const WheelCollider* wheel = ref.Get();
        // Wheels off the ground add nothing, so the skid fades out during a jump.
        if (!wheel || !wheel->GetGroundHit(hit)) continue;
        worst = std::max({worst, ramp(std::fabs(hit.forwardSlip), skidForwardOnset, skidForwardFull),
                          ramp(std::fabs(hit.sidewaysSlip), skidSidewaysOnset, skidSidewaysFull)});
    }
    return worst;
}

void VehicleAudio2017::UpdateSkid() {
    AudioSource* skid = skidSource_.Get();
    if (!skid) return;
    // Closes a share of the gap each frame: at 0.02 s and a response of 12 that is 0.24 of it. The
    // clamp makes a long frame land on the target instead of overshooting.
    skid_ += (TargetSkid() - skid_) * Math::Clamp01(GetTime().DeltaTime() * skidResponse);
    skid->volume = skidVolume * skid_;
    skid->pitch = 0.85f + 0.3f * skid_; // a harder slide squeals higher
}

AudioSource* VehicleAudio2017::LandingSource() const { return landingSource_.Get(); }

void VehicleAudio2017::UpdateLanding() {
    const VehicleController2017* car = m_CarController.Get();
    const RigidBody* body = body_.Get();
    if (!car || !body) return;
    bool down = false;
    for (const Ref<WheelCollider>& ref : car->Wheel_Colliders)
        if (const WheelCollider* wheel = ref.Get(); wheel && wheel->IsGrounded()) down = true;
    if (!down) {
        airborne_ += GetTime().DeltaTime();
        // Kept from the last airborne frame, because by touchdown the contact may already have
        // slowed the body. A rising car counts as 0.
        falling_ = std::max(0.0f, -body->Velocity().y);
        return;
    }
    AudioSource* landing = landingSource_.Get();
    // With the default limits, falling at 7 m/s gives (7 - 3) / 8 = 0.5 and so a volume of 0.675.
    const float strength = Math::Clamp01((falling_ - landingOnset) / (landingFull - landingOnset));
    if (landing && airborne_ >= landingMinAir && strength > 0.0f) {
        landing->volume = 0.35f + 0.65f * strength;
        landing->Play();
    }
    // Cleared on every frame with a wheel down, so one landing thumps once and short hops don't
    // add up to landingMinAir.
    airborne_ = 0.0f;
    falling_ = 0.0f;
}

void VehicleAudio2017::Update() {
    if (const VehicleController2017* car = m_CarController.Get()) {
        if (car->currentGear > lastGear_) ChangeGear();
        // Follows downshifts too, though they are silent, so that shifting up again is heard.
        lastGear_ = car->currentGear;
    }
    // These two come before the early return below, since they are needed with a single-clip
    // engine as well.
    UpdateSkid();
    UpdateLanding();
    if (layerSources_.empty()) {
        if (AudioSource* engine = audioSource.Get()) engine->pitch = EnginePitch();
        return;
    }
    load_ += (TargetLoad() - load_) * Math::Clamp01(GetTime().DeltaTime() * loadResponse);
    engineLayers->Mix(EnginePitch(), load_, gains_, pitches_);
    for (size_t i = 0; i < layerSources_.size(); ++i)
        if (AudioSource* s = layerSources_[i].Get()) {
            // The layer's gain is scaled by the engine volume, so a shift's dip lowers all layers
            // alike: 0.7 with a gain of 0.5 plays at 0.35.
            s->volume = engineVolume_ * gains_[i];
            s->pitch = pitches_[i];
        }
}

void VehicleAudio2017::SetEngineVolume(float volume) {
    engineVolume_ = volume;
    if (!layerSources_.empty()) return; // the layers take it in Update
    if (AudioSource* engine = audioSource.Get()) engine->volume = volume;
}

void VehicleAudio2017::OnCollisionEnter(const Collision& collision) {
    AudioSource* crash = crashSound.Get();
    // The impact must exceed crashVelocity, and a crash still sounding is not restarted, so a run
    // of quick hits is heard as one.
    if (crash && collision.relativeVelocity.Magnitude() > crashVelocity && !crash->IsPlaying()) crash->Play();
}

void VehicleAudio2017::ChangeGear() {
    if (AudioSource* gear = gearSource.Get()) {
        // Assigned at each shift, so a clip changed at run time is used from the next upshift.
        gear->clip = gearShiftClip;
        gear->Play();
    }
}
