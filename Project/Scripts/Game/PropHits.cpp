/*
 * Answers each prop hit with a particle burst and, when that prop is not still sounding, a 3D
 * sound. Start fills two pools of equal size and then subscribes to the city's hits; OnHit takes
 * from both pools in rotation. The rotation is shared by all props, while the choice of take and
 * the quiet time are kept per prop in voices_.
 */
#include "Scripts/Game/PropHits.h"

#include <algorithm>

#include "Scripts/Audio/PropClips.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/city/KnockableProp.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace Vordane::Game {

using namespace Platform;

namespace {
// The colours of what flies off each kind of prop.
struct Bits {
    Color a, b;
};
Bits BitsOf(std::string_view prop) {
    if (prop == "Tree") return {Color(0.36f, 0.62f, 0.26f), Color(0.5f, 0.36f, 0.22f)};
    if (prop == "Bin") return {Color(0.18f, 0.38f, 0.27f), Color(0.6f, 0.6f, 0.56f)};
    if (prop == "Hydrant") return {Color(0.8f, 0.2f, 0.15f), Color(0.75f, 0.75f, 0.78f)};
    return {Color(0.35f, 0.37f, 0.42f), Color(0.85f, 0.86f, 0.9f)}; // painted metal
}
} // namespace

void PropHits::Start() {
    for (int i = 0; i < Pool; ++i) {
        GameObject& go = GetGameObject().GetScene().CreateObject("PropHit" + std::to_string(i), GetGameObject());
        auto& burst = go.AddComponent<ParticleSystem>();
        ParticleSettings& s = burst.settings;
        s.looping = false;
        s.playOnAwake = false;
        s.rateOverTime = 0.0f;
        // Room for two of the largest bursts, which OnHit caps at 30 particles.
        s.maxParticles = 60;
        s.startLifetime = {0.4f, 0.9f};
        s.startSpeed = {2.0f, 6.0f};
        s.startSize = {0.06f, 0.18f};
        s.rotationSpeed = {-360.0f, 360.0f};
        s.gravity = 1.0f;
        s.drag = 0.5f;
        s.shape = ParticleShape::Sphere;
        s.radius = 0.2f;
        s.endSizeScale = 0.6f;
        burstPool_.emplace_back(&burst);
        auto& source = go.AddComponent<AudioSource>();
        source.playOnCreate = false;
        source.spatialBlend = 1.0f;
        source.minDistance = 4.0f;
        source.maxDistance = 120.0f;
        // The mixer group is copied here, so output must be set before Start; a later change does
        // not reach these sources.
        source.output = output;
        sources_.emplace_back(&source);
    }
    // Connected last, because OnHit indexes both pools without checking their size.
    if (KnockableProps* city = props.Get()) subscriptions_.Add(city->Hit.Connect(this, &PropHits::OnHit));
}

void PropHits::OnDestroy() { subscriptions_.Clear(); }

void PropHits::OnHit(KnockableProp& prop, Vector3 point, float speed) {
    const std::string_view kind = prop.Name();
    // With four entries the fifth hit reuses the first, even if its earlier burst is still in the
    // air.
    if (ParticleSystem* burst = burstPool_[size_t(nextBurst_++ % Pool)].Get()) {
        const Bits bits = BitsOf(kind);
        burst->settings.startColorA = bits.a;
        burst->settings.startColorB = bits.b;
        burst->GetTransform().SetPosition(point);
        // A speed of 10 gives 15 particles; a speed of 2 would give 3 and is raised to 6, and from
        // 20 upwards it stays at 30.
        burst->Emit(std::clamp(int(speed * 1.5f), 6, 30));
        ++bursts_;
    }
    // The first hit on a prop creates its entry with quietAt at 0, so it may sound at once.
    Voice& voice = voices_[&prop];
    const double now = GetTime().TimeSinceStart();
    if (now < voice.quietAt) return; // its sound still plays
    const auto takes = PropClips::TakesFor(kind);
    // The takes come round again: a prop is hit as often as the player likes before it is gone.
    const char* name = takes[size_t(voice.next++) % takes.size()];
    AudioSource* source = sources_[size_t(nextSource_++ % Pool)].Get();
    if (!source) return;
    source->clip = AudioClips::Get(GetRuntime(), name);
    if (!source->clip) return;
    source->GetTransform().SetPosition(point);
    // Speed 3 gives 0.6, and full volume is reached at 9.
    source->volume = std::clamp(0.4f + speed / 15.0f, 0.4f, 1.0f);
    source->Play();
    // Set after playback starts, so a hit that found no source or clip does not silence the prop.
    voice.quietAt = now + source->clip->Length();
    // The pointer is stored rather than the text, so the take names must outlive this component.
    lastClip_ = name;
    ++soundsPlayed_;
}

} // namespace Vordane::Game
