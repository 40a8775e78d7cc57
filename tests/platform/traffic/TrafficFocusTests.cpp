// The focus (the player's car, here a car-sized box): cars stop for it wherever it is on their path,
// a fast hit knocks a car loose as a body of its mass, loose cars rejoin a lane or are replaced out of
// sight, a focus parked in the way never freezes the city, and cars live round it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/traffic/GridNetwork.h"
#include "TrafficTestSupport.h"

namespace {

using namespace TrafficTest;

Vector3 FrontBumper(const TrafficSystem& t, int car) {
    return t.CarPosition(car) + t.CarRotation(car) * Vector3(0, 0, t.CarSize(car).z * 0.5f);
}

// Parked where a ray from the car's front would miss it (on the turn) or where the car must cross a
// junction to reach it: the car stops a little short of it and never touches it.
TEST(TrafficFocus, StopsForTheFocusOnAStraightInATurnAndInAJunction) {
    struct Case {
        const char* what;
        bool junction;
        Vector3 at, facing;
    };
    // Halfway round a tight turn (radius 7 m round (7, 0, 60)) and a little to its outside: in the
    // car's way, but clear of the chords a look straight ahead would take.
    const float a = 45.0f * Math::Deg2Rad, r = 7.0f, out = r + 1.3f;
    const Case cases[] = {
        {"straight", false, {0, 0, 40}, Vector3::Forward()},
        {"turn", false, Vector3(r, 0, 60) + Vector3(-out * std::cos(a), 0, out * std::sin(a)), Vector3(std::sin(a), 0, std::cos(a))},
        {"junction", true, {-1.75f, 0, 0}, Vector3::Right()}, // across the middle of the box
    };
    for (const Case& c : cases) {
        TrafficWorld w;
        RigidBody* focus = nullptr;
        TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene& scene) {
            s.SetNetwork(c.junction ? CrossJunction() : StraightThenTurn(r));
            PhysicsTest::BuildGround(scene);
            focus = &CarBox(scene, c.at, c.facing);
            s.SetFocus(focus);
        });
        w.Seconds(0.5f); // settles on the ground
        const Vector3 rest = focus->Position();
        if (c.junction) t.HoldJunctionPhase(0, 1); // green for its approach throughout
        const int car = c.junction ? t.AddCar(1, 60.0f, 8.0f) : t.AddCar(0, 5.0f, 9.0f);
        float closest = Math::Infinity;
        for (int step = 0; step < 15 * 50; ++step) {
            w.Steps(1);
            closest = std::min(closest, DistanceToBox(*focus, FrontBumper(t, car)));
        }
        EXPECT_EQ(t.CarSpeed(car), 0.0f) << c.what;
        EXPECT_FALSE(t.CarLoose(car)) << c.what;
        EXPECT_LT(Vector3::Distance(focus->Position(), rest), 0.02f) << c.what << ": never pushed";
        EXPECT_GT(closest, 0.3f) << c.what;
        EXPECT_LT(DistanceToBox(*focus, FrontBumper(t, car)), 4.5f) << c.what << ": stopped close, not far off";
    }
}

// The focus driven into a standing car at 60 km/h from behind, or at 36 km/h into its side: the car
// is knocked loose just before they touch, so it is thrown as a body of its mass and the focus
// carries on, slowed, instead of stopping dead against a wall.
TEST(TrafficFocus, AFastHitKnocksTheCarLooseAndBothMoveOn) {
    struct Case {
        const char* what;
        Vector3 from, velocity;
    };
    const Case cases[] = {{"from behind", {0, 0, 18}, {0, 0, 16.7f}}, {"from the side", {6, 0, 30}, {-10, 0, 0}}};
    for (const Case& c : cases) {
        TrafficWorld w;
        RigidBody* focus = nullptr;
        TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene& scene) {
            s.SetNetwork(StraightThenTurn());
            PhysicsTest::BuildGround(scene);
            // Floating just clear of the ground, so nothing but the car slows it.
            focus = &CarBox(scene, c.from + Vector3(0, 0.05f, 0), c.velocity.Normalized());
            focus->SetUseGravity(false);
            s.SetFocus(focus);
        });
        const int car = t.AddCar(0, 30.0f);
        t.HoldCar(car, true);
        w.Seconds(0.5f);
        focus->SetVelocity(c.velocity);
        RigidBody* body = t.CarObject(car)->GetComponent<RigidBody>();
        float carTop = 0.0f, focusAfter = -1.0f;
        for (int step = 0; step < 50; ++step) {
            w.Steps(1);
            carTop = std::max(carTop, body->Velocity().Magnitude());
            if (t.CarLoose(car) && focusAfter < 0.0f && step > 0) {
                w.Steps(5); // just after the hit
                focusAfter = focus->Velocity().Magnitude();
            }
        }
        ASSERT_TRUE(t.CarLoose(car)) << c.what;
        EXPECT_FALSE(body->IsKinematic()) << c.what;
        EXPECT_GT(carTop, 0.35f * c.velocity.Magnitude()) << c.what << ": thrown";
        EXPECT_GT(focusAfter, 0.3f * c.velocity.Magnitude()) << c.what << ": not stopped dead";
    }
}

// Knocked loose near its lane, a car comes to rest and then eases back onto it and drives on. Thrown
// off the road it stays where it lies while the focus can see it, and is replaced once it cannot.
TEST(TrafficFocus, ALooseCarRejoinsItsLaneOrIsReplacedOutOfSight) {
    for (bool thrown : {false, true}) {
        TrafficWorld w;
        auto net = StraightThenTurn();
        RigidBody* focus = nullptr;
        TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene& scene) {
            s.SetNetwork(net);
            PhysicsTest::BuildGround(scene);
            // Floating just clear of the ground, so nothing but the car slows it.
            focus = &CarBox(scene, (thrown ? Vector3(8, 0, 30) : Vector3(0, 0, 25.5f)) + Vector3(0, 0.05f, 0),
                            thrown ? Vector3::Left() : Vector3::Forward());
            focus->SetUseGravity(false);
        });
        const int car = t.AddCar(0, 30.0f);
        t.HoldCar(car, true);
        t.settings.carsAmount = 1; // one car round the focus: a replaced car comes back
        t.SetFocus(focus);
        w.Seconds(0.5f);
        focus->SetVelocity(thrown ? Vector3(-20, 0, 0) : Vector3(0, 0, 4.0f));
        for (int step = 0; step < 50 && !t.CarLoose(car); ++step) w.Steps(1);
        ASSERT_TRUE(t.CarLoose(car)) << thrown;
        w.Steps(5);
        t.HoldCar(car, false);
        // The focus stops, backs off a little and looks at the car.
        const Vector3 lookFrom = t.CarPosition(car) + Vector3(0, 0.75f, -15.0f);
        focus->SetVelocity(Vector3::Zero());
        focus->SetPositionAndRotation(lookFrom, Quaternion::LookRotation(Vector3::Forward()));
        const unsigned serial = t.CarSerial(car);
        w.Seconds(6.0f);
        if (!thrown) {
            EXPECT_FALSE(t.CarLoose(car));
            EXPECT_EQ(t.CarSerial(car), serial) << "the same car, back in traffic";
            w.Seconds(4.0f);
            const Vector3 p = t.CarObject(car)->GetTransform().Position();
            EXPECT_LT(DistanceToPolyline(net->lanes[size_t(t.CarLane(car))].points, p), 0.02f);
            EXPECT_GT(t.CarSpeed(car), 1.0f) << "drives on";
            continue;
        }
        EXPECT_TRUE(t.CarLoose(car)) << "off the road, in sight: left where it lies";
        EXPECT_EQ(t.CarSerial(car), serial);
        EXPECT_GT(DistanceToPolyline(net->lanes[0].points, t.CarPosition(car)), t.settings.rejoinDistance);
        // The focus turns away: the wreck goes, and a car comes in somewhere unseen.
        const Vector3 wreck = t.CarPosition(car);
        focus->SetPositionAndRotation(lookFrom, Quaternion::LookRotation(Vector3::Back()));
        w.Seconds(2.0f);
        EXPECT_NE(t.CarSerial(car), serial);
        ASSERT_TRUE(t.CarActive(car));
        EXPECT_FALSE(t.CarLoose(car));
        EXPECT_TRUE(t.CarObject(car)->GetComponent<RigidBody>()->IsKinematic());
        EXPECT_GT(Vector3::Distance(t.CarPosition(car), wreck), 5.0f);
        EXPECT_GE(Vector3::Distance(t.CarPosition(car), focus->Position()), t.settings.spawnMinDistance);
    }
}

// The focus parked in a lane or in the middle of a junction, for four minutes: the queues behind it
// are replaced out of sight, cars at its junction take other ways through, and no car stands still
// for good. Nothing drives into it.
TEST(TrafficFocus, AFocusParkedInTheWayFreezesNoCar) {
    struct Case {
        const char* what;
        Vector3 at, facing;
    };
    GridNetworkSpec spec; // 3 x 3 junctions 80 m apart round the origin
    const Case cases[] = {{"in a lane", {-40.0f, 0, -80.0f - 1.75f}, Vector3::Right()}, {"in a junction", {0, 0, 0}, Vector3::Right()}};
    for (const Case& c : cases) {
        TrafficWorld w;
        RigidBody* focus = nullptr;
        TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene& scene) {
            s.settings.carsAmount = 40;
            s.settings.seed = 5;
            s.SetNetwork(std::make_shared<RoadNetwork>(BuildGridNetwork(spec)));
            PhysicsTest::BuildGround(scene);
            focus = &CarBox(scene, c.at, c.facing);
            s.SetFocus(focus);
        });
        w.Seconds(0.5f);
        const Vector3 parked = focus->Position();
        ASSERT_GT(t.ActiveCarCount(), 30) << c.what;
        const float seconds = 240.0f, window = 100.0f;
        std::vector<float> lastMoved(size_t(t.CarCount()), 0.0f);
        std::vector<unsigned> serial(size_t(t.CarCount()), 0);
        std::vector<Vector3> last(size_t(t.CarCount()));
        int loose = 0;
        for (int step = 0; step < int(seconds * 50); ++step) {
            w.Steps(1);
            const float now = float(step) * 0.02f;
            lastMoved.resize(size_t(t.CarCount()), now);
            serial.resize(size_t(t.CarCount()), 0);
            last.resize(size_t(t.CarCount()));
            for (int i = 0; i < t.CarCount(); ++i) {
                const bool moved = Vector3::Distance(last[size_t(i)], t.CarPosition(i)) > 1e-3f;
                if (moved || t.CarSerial(i) != serial[size_t(i)] || !t.CarActive(i)) lastMoved[size_t(i)] = now;
                last[size_t(i)] = t.CarPosition(i);
                serial[size_t(i)] = t.CarSerial(i);
                loose += t.CarLoose(i);
            }
        }
        for (int i = 0; i < t.CarCount(); ++i)
            EXPECT_GT(lastMoved[size_t(i)], seconds - window) << c.what << ": car " << i << " frozen since " << lastMoved[size_t(i)] << " s";
        EXPECT_EQ(loose, 0) << c.what << ": nobody drove into it";
        EXPECT_LT(Vector3::Distance(focus->Position(), parked), 0.05f) << c.what;
        EXPECT_GT(t.ActiveCarCount(), 30) << c.what;
    }
}

// The focus flies over a large grid (above the cars, so nothing stops for it): the cars round it
// keep up with it, their number never passes carsAmount, and cars appear and vanish only out of its
// sight and never close to it.
TEST(TrafficFocus, CarsLiveRoundTheFocusAndComeAndGoOutOfSight) {
    TrafficWorld w;
    GridNetworkSpec spec;
    spec.columns = spec.rows = 9; // 640 m across
    RigidBody* focus = nullptr;
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene& scene) {
        s.settings.carsAmount = 150;
        s.SetNetwork(std::make_shared<RoadNetwork>(BuildGridNetwork(spec)));
        focus = &CarBox(scene, {-300, 12, -1.75f}, Vector3::Right());
        focus->SetIsKinematic(true);
        s.SetFocus(focus);
    });
    const TrafficSettings& st = t.settings;
    // Surely in sight: well inside the focus's view.
    auto seen = [&](Vector3 p) {
        const Vector3 d = p - focus->Position();
        const float flat = Vector3(d.x, 0, d.z).Magnitude();
        return flat < st.sightDistance - 5.0f && Vector3::Angle(Vector3::Right(), Vector3(d.x, 0, d.z)) < st.sightHalfAngle - 5.0f;
    };
    const int atStart = t.ActiveCarCount();
    EXPECT_GT(atStart, 60);
    std::vector<unsigned> serial;
    std::vector<bool> active;
    std::vector<Vector3> last;
    double near = 0.0;
    int samples = 0, appeared = 0;
    for (int step = 0; step < 50 * 50; ++step) { // 50 s at 12 m/s
        focus->MovePosition(focus->Position() + Vector3(12.0f * 0.02f, 0, 0));
        w.Steps(1);
        ASSERT_LE(t.ActiveCarCount(), st.carsAmount);
        serial.resize(size_t(t.CarCount()), 0);
        active.resize(size_t(t.CarCount()), false);
        last.resize(size_t(t.CarCount()));
        for (int i = 0; i < t.CarCount(); ++i) {
            const bool isNew = t.CarActive(i) && (!active[size_t(i)] || t.CarSerial(i) != serial[size_t(i)]);
            if (isNew && step > 0) {
                ++appeared;
                const Vector3 d = t.CarPosition(i) - focus->Position();
                EXPECT_GE(Vector3(d.x, 0, d.z).Magnitude(), st.spawnMinDistance - 0.5f);
                EXPECT_FALSE(seen(t.CarPosition(i))) << "car " << i << " appeared in sight at " << step * 0.02f << " s";
            }
            if (active[size_t(i)] && (!t.CarActive(i) || t.CarSerial(i) != serial[size_t(i)])) {
                EXPECT_FALSE(seen(last[size_t(i)])) << "car " << i << " vanished in sight at " << step * 0.02f << " s";
            }
            serial[size_t(i)] = t.CarSerial(i);
            active[size_t(i)] = t.CarActive(i);
            last[size_t(i)] = t.CarPosition(i);
        }
        if (step % 50 == 0 && step > 0) {
            for (int i = 0; i < t.CarCount(); ++i) {
                const Vector3 d = t.CarPosition(i) - focus->Position();
                near += t.CarActive(i) && Vector3(d.x, 0, d.z).Magnitude() < 150.0f;
            }
            ++samples;
        }
    }
    EXPECT_GT(appeared, 30) << "cars came in ahead of it as it went";
    std::printf("[ focus ] %d at the start, %.1f within 150 m on average, %d came in\n", atStart, near / samples, appeared);
    EXPECT_GT(near / samples, 45.0) << "busy round it all the way";
}

// A car whose way through a junction is blocked by the parked focus takes another exit at once,
// rather than waiting to be replaced.
TEST(TrafficFocus, ACarTakesAnotherWayRoundTheFocusInAJunction) {
    int rerouted = 0;
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        TrafficWorld w;
        RigidBody* focus = nullptr;
        TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene& scene) {
            s.settings.seed = seed;
            s.SetNetwork(std::make_shared<RoadNetwork>(BuildGridNetwork({})));
            PhysicsTest::BuildGround(scene);
            // On the exit east of the middle junction, in the eastbound lane.
            focus = &CarBox(scene, {16.0f, 0, -1.75f}, Vector3::Right());
        });
        // A car eastbound towards the middle junction: it would go straight on into the focus, or turn.
        int lane = -1;
        for (int i = 0; i < t.Lanes().LaneCount() && lane < 0; ++i) {
            const auto points = t.Lanes().Points(i);
            if (!t.Lanes().IsConnector(i) && std::fabs(points.back().x + 10.0f) < 0.5f && std::fabs(points.back().z + 1.75f) < 0.5f) lane = i;
        }
        ASSERT_GE(lane, 0);
        t.settings.carsAmount = 1;
        t.settings.focusDensity = 0.0f;
        t.SetFocus(focus);
        for (int j = 0; j < t.JunctionCount(); ++j) t.HoldJunctionPhase(j, 0); // along X: green
        const int car = t.AddCar(lane, t.Lanes().Length(lane) - 30.0f, 8.0f);
        float through = -1.0f;
        for (int step = 0; step < 10 * 50 && through < 0.0f; ++step) {
            w.Steps(1);
            ASSERT_GT(DistanceToBox(*focus, FrontBumper(t, car)), 0.2f) << seed;
            if (t.CarLane(car) != lane && !t.Lanes().IsConnector(t.CarLane(car))) through = float(step) * 0.02f;
        }
        EXPECT_GT(through, 0.0f) << seed << ": through the junction well before it could be replaced";
        EXPECT_EQ(t.CarSerial(car), 1u) << seed;
        rerouted += std::fabs(t.CarPosition(car).z + 1.75f) > 1.0f;
    }
    EXPECT_EQ(rerouted, 4) << "every car turned";
}

// The focus stands in a car's lane facing it (the car is in its sight, so it cannot be replaced):
// the car goes round it through the other lane, letting the oncoming cars by, and is back in its
// lane beyond it. No car ever overlaps another or the focus.
TEST(TrafficFocus, ACarGoesRoundTheFocusStandingInItsLane) {
    TrafficWorld w;
    auto net = CrossJunction();
    RigidBody* focus = nullptr;
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene& scene) {
        s.SetNetwork(net);
        PhysicsTest::BuildGround(scene);
        focus = &CarBox(scene, {1.75f, 0, -60.0f}, Vector3::Back()); // in lane 0 (northbound), facing south
        s.SetFocus(focus);
    });
    w.Seconds(0.5f);
    t.HoldJunctionPhase(0, 1); // green along Z: the southbound cars come through
    const int car = t.AddCar(0, 20.0f, 8.0f);
    std::vector<int> oncoming{t.AddCar(9, 5.0f, 8.0f), t.AddCar(1, 100.0f, 8.0f), t.AddCar(1, 75.0f, 8.0f)};
    const Vector3 parked = focus->Position();
    float pastAt = -1.0f;
    for (int step = 0; step < 40 * 50; ++step) {
        w.Steps(1);
        for (int i = 0; i < t.CarCount(); ++i) {
            ASSERT_GT(DistanceToBox(*focus, t.CarPosition(i)), t.CarSize(i).x * 0.5f) << "car " << i << " at " << step * 0.02f;
            for (int k = i + 1; k < t.CarCount(); ++k) ASSERT_FALSE(CarsOverlap(t, i, k)) << i << " and " << k << " at " << step * 0.02f;
        }
        if (pastAt < 0.0f && t.CarPosition(car).z > parked.z + 8.0f) pastAt = float(step) * 0.02f;
    }
    std::printf("[ pass ] past the focus at %.1f s\n", pastAt);
    ASSERT_GT(pastAt, 0.0f) << "got past";
    EXPECT_LT(pastAt, 25.0f);
    EXPECT_LT(DistanceToPolyline(net->lanes[size_t(t.CarLane(car))].points, t.CarPosition(car)), 0.02f) << "back in lane";
    EXPECT_EQ(t.CarSerial(car), 1u) << "went round, not replaced";
    for (int o : oncoming) EXPECT_LT(t.CarPosition(o).z, parked.z - 10.0f) << "oncoming car " << o << " got by too";
    EXPECT_LT(Vector3::Distance(focus->Position(), parked), 0.05f);
    for (int i = 0; i < t.CarCount(); ++i) EXPECT_FALSE(t.CarLoose(i));
}

TEST(TrafficFocus, OutOfRangeSettingsAreLoggedAndClamped) {
    TestSupport::LogCapture log;
    TrafficWorld w;
    TrafficSystem& t = w.Load([&](TrafficSystem& s, Scene&) {
        s.settings.focusRadius = 5.0f;
        s.settings.focusDensity = -3.0f;
        s.settings.sightHalfAngle = std::nanf("");
        s.settings.spawnsPerStep = 0;
        s.SetNetwork(std::make_shared<RoadNetwork>(BuildGridNetwork({})));
    });
    int named = 0;
    for (const auto& line : log.lines)
        for (const char* name : {"focusRadius", "focusDensity", "sightHalfAngle", "spawnsPerStep"})
            named += line.first == LogLevel::Warning && line.second.find(name) != std::string::npos;
    EXPECT_EQ(named, 4);
    EXPECT_EQ(t.settings.focusRadius, 60.0f);
    EXPECT_EQ(t.settings.focusDensity, 0.0f);
    EXPECT_EQ(t.settings.sightHalfAngle, TrafficSettings{}.sightHalfAngle);
    EXPECT_EQ(t.settings.spawnsPerStep, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
