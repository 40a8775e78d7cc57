// The city end to end, headless: the saved car is spawned on a street, drives off under throttle,
// turns with the camera behind it, and comes back to the spawn point after falling into the water;
// traffic stops for it, is thrown by it, never freezes round it, and lamp posts fall when it hits them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Content/City/CityScene.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Audio/GameClips.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Game/InstantiateCar.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/city/KnockableProp.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/traffic/LaneGraph.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/UiSystem.h"
#include "Project/CityRun.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using TestSupport::CityRun;

TEST(CityScene, TheSavedCarStartsInABusyCity) {
    CityRun city(2);
    EXPECT_EQ(city.Car().GetGameObject().Name(), Vordane::CarRoster()[2].name) << "CarIndex 2 spawns roster car 2";
    auto* traffic = city.t.runtime.FindFirst<TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
    EXPECT_GT(traffic->ActiveCarCount(), 60) << "the city round the player is busy";
    EXPECT_LE(traffic->ActiveCarCount(), traffic->settings.carsAmount);
}

// On empty streets, so the drive is the car's alone.
TEST(CityScene, SavedCarDrivesOffTurnsWithTheCameraAndComesBackFromTheWater) {
    CityRun city(2, CityRun::EmptyStreets);

    const float startYaw = city.CarTransform().EulerAngles().y;
    city.input.SetAxis("Vertical", 1.0f);
    float top = 0.0f;
    for (int i = 0; i < 250; ++i) { // 5 s of throttle
        city.Seconds(0.02);
        top = std::max(top, std::fabs(city.Car().EngineSpeed()));
    }
    EXPECT_GT(top, 40.0f);

    city.input.SetAxis("Horizontal", 1.0f);
    city.Seconds(1.5);
    city.input.SetAxis("Vertical", 0.0f);
    city.Seconds(1.0);
    const float turned = std::fabs(Math::DeltaAngle(startYaw, city.CarTransform().EulerAngles().y));
    EXPECT_GT(turned, 30.0f);
    // The chase camera swung round behind the car and kept close.
    const Vector3 toCar = city.CarTransform().Position() - city.Camera().Position();
    EXPECT_LT(Vector3(toCar.x, 0, toCar.z).Magnitude(), 14.0f);
    EXPECT_GT(Vector3::Dot(Vector3(toCar.x, 0, toCar.z).Normalized(), city.CarTransform().Forward()), 0.3f);

    // Into the water beyond the sea wall: back on the spawn point at rest.
    city.input.ClearAxis("Horizontal");
    city.input.ClearAxis("Vertical");
    auto* body = city.Car().GetComponent<RigidBody>();
    const auto zones = city.t.runtime.FindAllWithTag("DeathZone");
    ASSERT_FALSE(zones.empty());
    body->SetPositionAndRotation(zones.front()->GetTransform().Position() + Vector3(0, 6, 0), Quaternion::Identity());
    body->SetVelocity({0, -5, 0});
    bool respawned = false;
    for (int i = 0; i < 200 && !respawned; ++i) {
        city.Seconds(0.02);
        respawned = (body->Position() - city.Spawn().Position()).Magnitude() < 0.5f;
    }
    ASSERT_TRUE(respawned);
    EXPECT_LT(body->Velocity().Magnitude(), 0.5f);
}

// The garage will show several cars and ghosts will add more: what drives and follows the car is the
// player's car, as the spawner sets it, never the first car found.
TEST(CityScene, InputAndCameraFollowThePlayersCarWhenItChanges) {
    CityRun city(0);
    VehicleController2017& first = city.Car();
    auto* spawner = city.t.runtime.FindFirst<Vordane::InstantiateCar>();
    ASSERT_NE(spawner, nullptr);
    VehicleController2017* second = spawner->SpawnCar();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, &first);
    EXPECT_EQ(PlayerCar::Of(city.t.runtime).Get(), second);
    second->GetComponent<RigidBody>()->SetPositionAndRotation(first.GetTransform().Position() + Vector3(0, 0, 12),
                                                              first.GetTransform().Rotation());
    city.Seconds(1.0);
    city.input.SetAxis("Vertical", 1.0f);
    city.Seconds(2.0);
    EXPECT_GT(std::fabs(second->EngineSpeed()), 10.0f) << "the new car is driven";
    EXPECT_LT(std::fabs(first.EngineSpeed()), 1.0f) << "the old one is left alone";
    const Vector3 toCar = second->GetTransform().Position() - city.Camera().Position();
    EXPECT_LT(Vector3(toCar.x, 0, toCar.z).Magnitude(), 14.0f) << "the chase camera follows the new car";
}

// A key pressed before a frame is in the wheel torque of that frame's first fixed step, or at worst
// the next frame's: the driving input runs before the car, whatever order they were built in.
TEST(CityScene, AKeyReachesTheWheelTorqueWithinOneFrame) {
    CityRun city(0);
    std::vector<WheelCollider*> wheels;
    city.Car().GetGameObject().GetComponentsInChildren(wheels);
    ASSERT_FALSE(wheels.empty());
    std::vector<float> firstStepTorque; // per frame, what the physics step about to run will use
    bool seenThisFrame = false;
    city.t.runtime.AddHook(FramePhase::Input, [&] { seenThisFrame = false; });
    city.t.runtime.AddHook(FramePhase::FixedStep, HookPriority::First, [&] {
        if (seenThisFrame) return;
        seenThisFrame = true;
        float torque = 0.0f;
        for (const WheelCollider* w : wheels) torque = std::max(torque, std::fabs(w->MotorTorque()));
        firstStepTorque.push_back(torque);
    });
    city.Seconds(0.1);
    ASSERT_EQ(firstStepTorque.back(), 0.0f) << "at rest with nothing pressed";
    firstStepTorque.clear();

    city.input.NewFrame();
    city.input.KeyDown(Key::Up);
    city.t.Frame(0.02);
    city.Seconds(0.04);
    ASSERT_EQ(firstStepTorque.size(), 3u);
    EXPECT_GT(std::max(firstStepTorque[0], firstStepTorque[1]), 0.0f)
        << "torque per frame: " << firstStepTorque[0] << ", " << firstStepTorque[1] << ", " << firstStepTorque[2];
}

// --- traffic and the player's car ------------------------------------------------------------

float Speed(const RigidBody& body) { return body.Velocity().Magnitude(); }

// Puts the player's car at rest at axle height over the road at `at`, facing `forward`.
void Park(CityRun& city, Vector3 at, Vector3 forward) {
    auto* body = city.Car().GetComponent<RigidBody>();
    body->SetPositionAndRotation(at + Vector3(0, 0.6f, 0), Quaternion::LookRotation(forward));
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
}

// A moving traffic car on an ordinary lane with nothing on its lane for `clear` metres ahead, and
// `ahead` (and `behind`) metres of the lane left in front of (and behind) it; -1 when none is.
int PickCar(const TrafficSystem& t, float ahead, float behind, float clear, bool toJunction) {
    for (int i = 0; i < t.CarCount(); ++i) {
        if (!t.CarActive(i) || t.CarLoose(i) || t.CarSpeed(i) < 3.0f) continue;
        const int lane = t.CarLane(i);
        const float d = t.CarDistance(i), length = t.Lanes().Length(lane);
        if (t.Lanes().IsConnector(lane) || length - d < ahead || d < behind) continue;
        if (toJunction && (t.Lanes().StopJunction(lane) < 0 || length - d > ahead + 20.0f)) continue;
        bool free = true;
        for (int o = 0; o < t.CarCount() && free; ++o)
            free = o == i || !t.CarActive(o) || t.CarLane(o) != lane || t.CarDistance(o) < d - behind || t.CarDistance(o) > d + clear;
        if (free) return i;
    }
    return -1;
}

bool NoCarNear(const TrafficSystem& t, Vector3 p, float radius) {
    for (int i = 0; i < t.CarCount(); ++i)
        if (t.CarActive(i) && Vector3::Distance(t.CarPosition(i), p) < radius) return false;
    return true;
}

// The player's car left standing in a traffic car's lane, or just inside the junction it is heading
// into (across every way it could take, with its light held green): the traffic car stops a little
// short of it and never pushes it.
TEST(CityScene, TrafficStopsForThePlayersCarParkedInItsLaneOrInAJunction) {
    for (bool junction : {false, true}) {
        CityRun city(0);
        auto* traffic = city.t.runtime.FindFirst<TrafficSystem>();
        ASSERT_NE(traffic, nullptr);
        int car = -1;
        Vector3 spot, forward;
        for (int tries = 0; tries < 200 && car < 0; ++tries) {
            city.Seconds(0.1);
            car = junction ? PickCar(*traffic, 25.0f, 0.0f, 50.0f, true) : PickCar(*traffic, 35.0f, 0.0f, 40.0f, false);
            if (car < 0) continue;
            const int lane = traffic->CarLane(car);
            const float along = junction ? traffic->Lanes().Length(lane) : traffic->CarDistance(car) + 25.0f;
            forward = traffic->Lanes().DirectionAt(lane, along);
            spot = traffic->Lanes().PointAt(lane, along) + (junction ? forward * 2.5f : Vector3::Zero());
            if (junction) forward = Vector3::Cross(Vector3::Up(), forward);
            if (!NoCarNear(*traffic, spot, 9.0f)) car = -1;
        }
        ASSERT_GE(car, 0) << junction;
        const int lane = traffic->CarLane(car);
        if (junction) traffic->HoldJunctionPhase(traffic->Lanes().StopJunction(lane), traffic->Lanes().SignalGroup(lane));
        Park(city, spot, forward);
        city.Seconds(0.5);
        auto* player = city.Car().GetComponent<RigidBody>();
        const Vector3 parked = player->Position();
        city.Seconds(8.0);
        EXPECT_FALSE(traffic->CarLoose(car)) << junction;
        EXPECT_EQ(traffic->CarSpeed(car), 0.0f) << junction;
        EXPECT_LT(Vector3::Distance(player->Position(), parked), 0.1f) << junction << ": never pushed";
        const Vector3 front = traffic->CarPosition(car) + traffic->CarRotation(car) * Vector3(0, 0, traffic->CarSize(car).z * 0.5f);
        const float gap = Vector3::Distance(Vector3(front.x, 0, front.z), Vector3(parked.x, 0, parked.z));
        EXPECT_GT(gap, junction ? 1.2f : 2.2f) << junction << ": short of the player's car";
        EXPECT_LT(gap, 9.0f) << junction << ": close behind it, not far off";
    }
}

// The player drives into a standing traffic car at 60 km/h: the traffic car is thrown forward as a
// body of its mass and the player's car carries on, slowed, instead of stopping dead.
// Parked in the middle of the turn a traffic car is about to take, a little to its outside (where a
// look straight ahead from the car misses it): the car stops short or takes another way, and never
// drives into the player's car.
TEST(CityScene, TrafficTurningAtAJunctionNeverDrivesIntoThePlayersCar) {
    CityRun city(0);
    auto* traffic = city.t.runtime.FindFirst<TrafficSystem>();
    const LaneGraph& lanes = traffic->Lanes();
    int car = -1, turn = -1;
    Vector3 spot, forward;
    for (int tries = 0; tries < 300 && car < 0; ++tries) {
        city.Seconds(0.1);
        car = PickCar(*traffic, 25.0f, 0.0f, 50.0f, true);
        if (car < 0) continue;
        const auto route = traffic->CarRoute(car);
        turn = route.size() > 1 ? route[1] : -1;
        const float length = turn >= 0 ? lanes.Length(turn) : 0.0f;
        if (turn < 0 || !lanes.IsConnector(turn) ||
            Vector3::Angle(lanes.DirectionAt(turn, 0.0f), lanes.DirectionAt(turn, length)) < 60.0f) {
            car = -1;
            continue;
        }
        const Vector3 middle = lanes.PointAt(turn, length * 0.5f);
        const Vector3 chord = (lanes.PointAt(turn, 0.0f) + lanes.PointAt(turn, length)) * 0.5f;
        spot = middle + (middle - chord).Normalized() * 1.0f;
        forward = lanes.DirectionAt(turn, length * 0.5f);
        if (!NoCarNear(*traffic, spot, 9.0f)) car = -1;
    }
    ASSERT_GE(car, 0);
    const int lane = traffic->CarLane(car);
    traffic->HoldJunctionPhase(lanes.StopJunction(lane), lanes.SignalGroup(lane));
    Park(city, spot, forward);
    city.Seconds(0.5);
    auto* player = city.Car().GetComponent<RigidBody>();
    const Vector3 parked = player->Position();
    bool tookTheTurn = false;
    for (int frame = 0; frame < 8 * 50; ++frame) {
        city.Seconds(0.02);
        tookTheTurn = tookTheTurn || traffic->CarLane(car) == turn;
    }
    EXPECT_LT(Vector3::Distance(player->Position(), parked), 0.1f) << "never pushed";
    EXPECT_FALSE(traffic->CarLoose(car));
    if (tookTheTurn) {
        EXPECT_EQ(traffic->CarSpeed(car), 0.0f) << "in the turn, it waits short of the player's car";
    }
}

TEST(CityScene, HittingATrafficCarAt60KmhMovesBothCars) {
    CityRun city(0);
    auto* traffic = city.t.runtime.FindFirst<TrafficSystem>();
    int car = -1;
    for (int tries = 0; tries < 200 && car < 0; ++tries) {
        city.Seconds(0.1);
        car = PickCar(*traffic, 20.0f, 25.0f, 15.0f, false);
        if (car >= 0) {
            const int lane = traffic->CarLane(car);
            if (!NoCarNear(*traffic, traffic->Lanes().PointAt(lane, traffic->CarDistance(car) - 14.0f), 7.0f)) car = -1;
        }
    }
    ASSERT_GE(car, 0);
    traffic->HoldCar(car, true);
    city.Seconds(3.0);
    const int lane = traffic->CarLane(car);
    const float d = traffic->CarDistance(car);
    const Vector3 forward = traffic->Lanes().DirectionAt(lane, d);
    Park(city, traffic->Lanes().PointAt(lane, d - 13.0f), forward);
    city.Seconds(0.5);
    auto* player = city.Car().GetComponent<RigidBody>();
    player->SetVelocity(forward * (60.0f / 3.6f));
    RigidBody* body = traffic->CarObject(car)->GetComponent<RigidBody>();
    float thrown = 0.0f, playerAfter = -1.0f;
    for (int frame = 0; frame < 100; ++frame) {
        city.Seconds(0.02);
        thrown = std::max(thrown, Speed(*body));
        if (traffic->CarLoose(car) && playerAfter < 0.0f) {
            city.Seconds(0.2);
            playerAfter = Speed(*player);
        }
    }
    std::printf("[ hit ] traffic car thrown at up to %.1f km/h, the player's car at %.1f km/h 0.2 s after\n", thrown * 3.6f,
                playerAfter * 3.6f);
    ASSERT_TRUE(traffic->CarLoose(car)) << "knocked loose";
    EXPECT_GT(thrown * 3.6f, 20.0f) << "the traffic car's velocity changes";
    EXPECT_GT(playerAfter * 3.6f, 20.0f) << "the player's car does not stop dead";
}

// Runs the city with the player's car left alone for `seconds` and returns, per traffic car, when it
// last moved (or got a new car, or was off the road); counts the replacements.
std::vector<double> LastMoved(CityRun& city, double seconds, int& replaced) {
    auto* traffic = city.t.runtime.FindFirst<TrafficSystem>();
    std::vector<double> lastMoved;
    std::vector<unsigned> serial;
    std::vector<Vector3> last;
    replaced = 0;
    for (int frame = 0; frame < int(seconds / 0.1); ++frame) {
        city.input.NewFrame();
        city.t.Frame(0.1); // five fixed steps a frame: the same simulation, fewer frames
        const double now = frame * 0.1;
        lastMoved.resize(size_t(traffic->CarCount()), now);
        serial.resize(size_t(traffic->CarCount()), 0);
        last.resize(size_t(traffic->CarCount()));
        for (int i = 0; i < traffic->CarCount(); ++i) {
            const size_t k = size_t(i);
            const bool renewed = traffic->CarSerial(i) != serial[k];
            if (Vector3::Distance(last[k], traffic->CarPosition(i)) > 1e-3f || renewed || !traffic->CarActive(i)) lastMoved[k] = now;
            replaced += renewed && serial[k] != 0;
            last[k] = traffic->CarPosition(i);
            serial[k] = traffic->CarSerial(i);
        }
    }
    return lastMoved;
}

// Ten minutes standing in a lane a few metres past a junction, where the car spawns: traffic queued
// behind it goes round it or is replaced out of sight, junctions keep turning over, and every traffic
// car moves at some time in the last 100 s or has been replaced.
TEST(CityScene, TenMinutesStandingInALaneFreezesNoTrafficCar) {
    CityRun city(0);
    const double seconds = 600.0, window = 100.0;
    int replaced = 0;
    const std::vector<double> lastMoved = LastMoved(city, seconds, replaced);
    int frozen = 0;
    for (size_t k = 0; k < lastMoved.size(); ++k) {
        frozen += lastMoved[k] < seconds - window;
        EXPECT_GE(lastMoved[k], seconds - window) << "traffic car " << k << " has stood still since " << lastMoved[k] << " s";
    }
    std::printf("[ idle ] %zu traffic cars, %d frozen, %d replacements in %.0f s\n", lastMoved.size(), frozen, replaced, seconds);
    EXPECT_GT(city.t.runtime.FindFirst<TrafficSystem>()->ActiveCarCount(), 60);
}

// Left across the middle of a street the wrong way round, the camera looking down it: the cars that
// come up to it are in sight, so they are not replaced; they go round it, and none stays frozen.
TEST(CityScene, StandingTheWrongWayInAStreetTrafficGoesRoundIt) {
    CityRun city(0);
    auto* traffic = city.t.runtime.FindFirst<TrafficSystem>();
    const LaneGraph& lanes = traffic->Lanes();
    const Vector3 spawn = city.Spawn().Position();
    int lane = -1;
    float nearest = Math::Infinity;
    for (int i = 0; i < lanes.LaneCount(); ++i) {
        if (lanes.IsConnector(i) || lanes.Length(i) < 30.0f) continue;
        const float d = lanes.DistanceXZ(i, spawn);
        if (d < nearest) {
            nearest = d;
            lane = i;
        }
    }
    ASSERT_GE(lane, 0);
    const float middle = lanes.Length(lane) * 0.5f;
    Park(city, lanes.PointAt(lane, middle), -lanes.DirectionAt(lane, middle));
    city.Seconds(1.0); // the camera swings round behind the car
    // One already in the lane, short of it (later ones take other ways at the junction before).
    const int queued = traffic->AddCar(lane, 3.0f, 4.0f);
    ASSERT_GE(queued, 0);
    const double seconds = 200.0, window = 100.0;
    int replaced = 0;
    const std::vector<double> lastMoved = LastMoved(city, seconds, replaced);
    for (size_t k = 0; k < lastMoved.size(); ++k)
        EXPECT_GE(lastMoved[k], seconds - window) << "traffic car " << k << " has stood still since " << lastMoved[k] << " s";
    EXPECT_EQ(traffic->CarSerial(queued), 1u) << "went round it, not replaced";
    EXPECT_NE(traffic->CarLane(queued), lane) << "and drove on";
    for (int i = 0; i < traffic->CarCount(); ++i) EXPECT_FALSE(traffic->CarLoose(i)) << "nobody drove into it";
}

// The player drives at 50 km/h into a lamp post, mounting the kerb at a shallow angle: the post is
// knocked over and the car goes on through, slowed rather than stopped dead.
TEST(CityScene, ALampPostKnockedOverByThePlayersCar) {
    CityRun city(0);
    auto* traffic = city.t.runtime.FindFirst<TrafficSystem>();
    auto* props = city.t.runtime.Find("City")->GetComponent<KnockableProps>();
    ASSERT_NE(props, nullptr);
    KnockableProp* lamp = nullptr;
    Vector3 start, direction;
    for (const Ref<KnockableProp>& ref : props->props) {
        KnockableProp* p = ref.Get();
        if (p->Name() != "Lamp") continue;
        const Vector3 facing = p->builtRotation * Vector3::Forward(), along = Vector3::Cross(Vector3::Up(), facing);
        const Vector3 from = Vector3(p->builtPosition.x, 0, p->builtPosition.z) + facing * 3.0f - along * 20.0f;
        // Nothing else on the way in: no other prop near the line, no traffic.
        bool clear = NoCarNear(*traffic, from, 25.0f);
        for (const Ref<KnockableProp>& other : props->props)
            if (other.Get() != p && Vector3::Distance(other.Get()->builtPosition, p->builtPosition) < 9.0f) clear = false;
        if (!clear) continue;
        lamp = p;
        start = from;
        direction = (Vector3(p->builtPosition.x, 0, p->builtPosition.z) - from).Normalized();
        break;
    }
    ASSERT_NE(lamp, nullptr);
    Park(city, start, direction);
    city.Seconds(0.5); // on its springs, the props round it armed
    ASSERT_TRUE(lamp->Armed());
    auto* body = city.Car().GetComponent<RigidBody>();
    body->SetVelocity(direction * (50.0f / 3.6f));
    city.input.SetAxis("Vertical", 1.0f);
    float before = 0.0f, after = -1.0f;
    for (int frame = 0; frame < 150 && after < 0.0f; ++frame) {
        if (!lamp->Knocked()) before = Speed(*body);
        city.Seconds(0.02);
        if (lamp->Knocked()) {
            city.Seconds(0.2);
            after = Speed(*body);
        }
    }
    std::printf("[ lamp ] hit at %.1f km/h, %.1f km/h 0.2 s later\n", before * 3.6f, after * 3.6f);
    ASSERT_TRUE(lamp->Knocked()) << "the post gave way";
    EXPECT_GT(before * 3.6f, 35.0f) << "hit at speed";
    EXPECT_GT(after, 0.5f * before) << "not a dead stop";
    city.input.ClearAxis("Vertical");
    city.Seconds(2.0);
    EXPECT_GT(Vector3::Angle(lamp->GetTransform().Up(), Vector3::Up()), 30.0f) << "knocked over";
}

} // namespace
