#pragma once
// What a street prop does when the car hits it: a burst of bits of it (metal chips, leaves, plastic)
// and its own hit sound at the point of the hit, whether it falls or not. A prop takes its takes in
// turn; hit again while its sound still plays, it throws bits but stays quiet. One component serves
// every prop of the city from small pools of particle systems and 3D sources, rather than a source, a
// particle system and a trigger sphere on each of hundreds of props.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace Platform {
class AudioMixerGroup;
class AudioSource;
class KnockableProp;
class KnockableProps;
class ParticleSystem;
} // namespace Platform

namespace Vordane::Game {

class PropHits : public Platform::Component {
public:
    Platform::Ref<Platform::KnockableProps> props;
    Platform::AudioMixerGroup* output = nullptr; // the effects group
    static constexpr int Pool = 4;               // bursts and sounds at once

    int SoundsPlayed() const { return soundsPlayed_; }
    int Bursts() const { return bursts_; }
    std::string_view LastClip() const { return lastClip_; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnHit(Platform::KnockableProp& prop, Platform::Vector3 point, float speed);

    struct Voice {
        int next = 0;             // its next take
        double quietAt = 0.0;     // game time its sound ends
    };
    std::unordered_map<const Platform::KnockableProp*, Voice> voices_;
    std::vector<Platform::Ref<Platform::ParticleSystem>> burstPool_;
    std::vector<Platform::Ref<Platform::AudioSource>> sources_;
    int nextBurst_ = 0, nextSource_ = 0, soundsPlayed_ = 0, bursts_ = 0;
    const char* lastClip_ = "";
    Platform::ConnectionSet subscriptions_;
};

} // namespace Vordane::Game
