// Street props hit in the real City scene: bits fly and the prop's own sound plays at the hit, a prop
// hit again while its sound plays stays quiet, its takes come round in turn, and a knocked prop is gone
// once the car has driven on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Project/CityRun.h"
#include "Scripts/Audio/PropClips.h"
#include "Scripts/Game/PropHits.h"
#include "platform/audio/AudioSource.h"
#include "platform/city/KnockableProp.h"
#include "platform/core/GameObject.h"

namespace {

using namespace Platform;
using TestSupport::CityRun;
using Vordane::Game::PropHits;

struct PropRun {
    CityRun city{0, CityRun::EmptyStreets};
    KnockableProps& props = *city.t.runtime.Find("City")->GetComponent<KnockableProps>();
    PropHits& hits = *city.t.runtime.Find("PropHits")->GetComponent<PropHits>();

    // The prop of that name nearest the car, standing.
    KnockableProp* Nearest(const std::string& name) {
        KnockableProp* best = nullptr;
        for (const Ref<KnockableProp>& ref : props.props) {
            KnockableProp* p = ref.Get();
            if (!p || p->Name() != name || p->Knocked()) continue;
            if (!best || Vector3::Distance(p->builtPosition, city.CarTransform().Position()) <
                             Vector3::Distance(best->builtPosition, city.CarTransform().Position()))
                best = p;
        }
        return best;
    }
};

TEST(PropHits, ADrivenHitThrowsBitsAndPlaysTheLampsSoundAndTheKnockedLampGoesOnceTheCarHasLeft) {
    PropRun run;
    KnockableProp* lamp = run.Nearest("Lamp");
    ASSERT_NE(lamp, nullptr);
    // The car 8 m off on the lamp's road side, driven at it at 15 m/s.
    const Vector3 towards = lamp->builtRotation * Vector3::Forward();
    const Vector3 flat = Vector3(towards.x, 0, towards.z).Normalized();
    RigidBody* body = run.city.Car().GetComponent<RigidBody>();
    body->SetPositionAndRotation(lamp->builtPosition + flat * 8.0f + Vector3(0, 0.6f, 0), Quaternion::LookRotation(-flat));
    body->SetAngularVelocity(Vector3::Zero());
    body->SetVelocity(-flat * 15.0f);
    run.city.Seconds(1.0);
    EXPECT_TRUE(lamp->Knocked());
    EXPECT_GE(run.hits.Bursts(), 1);
    ASSERT_EQ(run.hits.SoundsPlayed(), 1) << "one sound, however many contacts";
    EXPECT_EQ(std::string(run.hits.LastClip()), Vordane::PropClips::Clang[0]);

    // Driven on: still there 50 m away, gone past 100 m.
    const Ref<GameObject> prop(&lamp->GetGameObject());
    for (const float away : {50.0f, 130.0f}) {
        body->SetVelocity(Vector3::Zero());
        body->SetPositionAndRotation(Vector3(lamp->builtPosition.x, 0.6f, lamp->builtPosition.z) + flat * away, body->Rotation());
        run.city.Seconds(0.5);
        ASSERT_FALSE(prop.IsNull());
        EXPECT_EQ(prop.Get()->ActiveSelf(), away < 100.0f) << away << " m";
    }
}

TEST(PropHits, AHitWhileTheSoundPlaysIsQuietAndTheTakesComeRound) {
    PropRun run;
    KnockableProp* bin = run.Nearest("Bin");
    ASSERT_NE(bin, nullptr);
    const Vector3 at = bin->builtPosition + Vector3(0, 0.5f, 0);
    run.props.Hit.Raise(*bin, at, 8.0f);
    run.city.Seconds(0.1);
    std::vector<AudioSource*> sources;
    run.hits.GetGameObject().GetComponentsInChildren(sources);
    EXPECT_EQ(std::count_if(sources.begin(), sources.end(), [](AudioSource* s) { return s->IsPlaying(); }), 1) << "heard, in 3D";
    run.props.Hit.Raise(*bin, at, 8.0f); // the first thud still plays
    EXPECT_EQ(run.hits.Bursts(), 2);
    EXPECT_EQ(run.hits.SoundsPlayed(), 1);
    std::string heard = std::string(run.hits.LastClip());
    for (int hit = 0; hit < 3; ++hit) {
        run.city.Seconds(0.5); // past a thud
        run.props.Hit.Raise(*bin, at, 8.0f);
        heard += " " + std::string(run.hits.LastClip());
    }
    const auto& t = Vordane::PropClips::Thud;
    EXPECT_EQ(heard, std::string(t[0]) + " " + t[1] + " " + t[2] + " " + t[0]);
}

} // namespace
