// Upgrades felt in the city: the same car at level 0 and at level 9 of every quality, through the
// real City scene on empty streets, driven flat out along its longest straight and then braked. The
// table of figures goes to the test's output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "Project/CityRun.h"
#include "Content/Cars/CarModels.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Menu/Upgrade/UpgradeLoader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace Platform;
using TestSupport::CityRun;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct Drive {
    float zeroTo100 = NaN; // s
    float top = 0.0f;      // km/h reached before braking
    float stop100 = NaN;   // m from 100 km/h to a stop
    float rearSlip = 0.0f; // largest rear forward slip while accelerating
    float frontSlip = 0.0f; // largest front forward slip (as a magnitude) while braking from 100
};

float Flat(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Metres of road straight ahead along `d`: road under every 4 m, nothing in the way at bonnet height.
float RoadAhead(CityRun& city, const Vector3& from, const Vector3& d) {
    float along = 0.0f;
    for (along = 0.0f; along < 2000.0f; along += 4.0f) { 
        const Vector3 p = from + d * along;
        RaycastHit down;
        if (!city.physics->Raycast(p + Vector3(0, 5.0f, 0), Vector3::Down(), down, 10.0f) || !down.collider ||
            !down.collider->GetGameObject().CompareTag("Road"))
            break;
        RaycastHit block;
        if (city.physics->Raycast(p + Vector3(0, 0.8f, 0), d, block, 4.0f) && !block.rigidBody) break;
    }
    return along;
}

// The longest straight of road round the spawn: road points on a grid, four headings each.
float LongestStraight(CityRun& city, Vector3& start, Vector3& direction) {
    const Vector3 centre = city.Spawn().Position();
    float best = 0.0f;
    for (int gx = -8; gx <= 8; ++gx) {
        for (int gz = -8; gz <= 8; ++gz) {
            const Vector3 p = centre + Vector3(float(gx) * 60.0f, 0, float(gz) * 60.0f);
            RaycastHit down;
            if (!city.physics->Raycast(p + Vector3(0, 30.0f, 0), Vector3::Down(), down, 60.0f) || !down.collider ||
                !down.collider->GetGameObject().CompareTag("Road"))
                continue;
            const Vector3 onRoad = down.point + Vector3(0, 0.5f, 0);
            for (const Vector3 d : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)}) {
                const float clear = RoadAhead(city, onRoad, d);
                if (clear > best) best = clear, start = onRoad, direction = d;
            }
        }
    }
    return best;
}

float Slip(const WheelCollider* wheel) {
    WheelHit hit;
    return wheel && wheel->GetGroundHit(hit) ? hit.forwardSlip : 0.0f;
}

Drive Measure(int car, int level) {
    CityRun city(car, [&](CityRun& run) {
        CityRun::EmptyStreets(run);
        for (const char* q : {"Engine", "Speed", "Brake"}) run.prefs->SetInt(*Vordane::ComposeKey(q, car), level);
    });
    Vector3 from, ahead;
    const float straight = LongestStraight(city, from, ahead);
    RigidBody* body = city.Car().GetComponent<RigidBody>();
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
    body->SetPositionAndRotation(from, Quaternion::LookRotation(ahead, Vector3::Up()));
    city.Seconds(0.5);

    Drive d;
    VehicleController2017& c = city.Car();
    // The loader read this car's own levels (its roster index, not car 0's).
    const Vordane::CarSpec spec = Vordane::RosterCarSpec(Vordane::CarRoster()[size_t(car)]);
    const auto& tables = Vordane::GameUpgradeTables();
    EXPECT_FLOAT_EQ(c.enginePower, spec.enginePower * tables.Effect(Vordane::UpgradeQuality::Engine, level));
    EXPECT_FLOAT_EQ(c.maxSpeed, spec.maxSpeed * tables.Effect(Vordane::UpgradeQuality::Speed, level));
    EXPECT_FLOAT_EQ(c.brakePower, spec.brakePower * tables.Effect(Vordane::UpgradeQuality::Brake, level));
    city.input.SetAxis("Vertical", 1.0f);
    // Near the end of the straight the car is set back along it at the same speed, which makes the
    // straight as long as the top speed needs.
    auto keepOnStraight = [&](float room) {
        if (Vector3::Dot(city.CarTransform().Position() - from, ahead) < straight - room) return;
        body->SetPositionAndRotation(body->Position() - ahead * Vector3::Dot(body->Position() - from, ahead),
                                     body->Rotation());
    };
    // Flat out for 25 s: 0-100 on the way, the top speed at the end.
    for (float t = 0.0f; t < 25.0f; t += 0.02f) {
        city.Seconds(0.02);
        const float v = c.CurrentSpeed();
        if (std::isnan(d.zeroTo100) && v >= 100.0f) d.zeroTo100 = t;
        d.top = std::max(d.top, v);
        // Slip ratios mean little at a crawl (any spin against a standing road reads large).
        if (v > 20.0f)
            for (size_t w : {2u, 3u}) d.rearSlip = std::max(d.rearSlip, Slip(c.Wheel_Colliders[w].Get()));
        keepOnStraight(40.0f);
    }
    keepOnStraight(straight); // the whole straight ahead for the stop
    city.input.SetAxis("Vertical", -1.0f);
    Vector3 at100;
    bool measuring = false;
    for (float t = 0.0f; t < 15.0f; t += 0.02f) {
        city.Seconds(0.02);
        const float v = c.CurrentSpeed();
        if (!measuring && v <= 100.0f) measuring = true, at100 = city.CarTransform().Position();
        if (measuring && v > 20.0f)
            for (size_t w : {0u, 1u}) d.frontSlip = std::max(d.frontSlip, std::fabs(Slip(c.Wheel_Colliders[w].Get())));
        if (measuring && v < 1.0f) {
            d.stop100 = Flat(city.CarTransform().Position() - at100);
            break;
        }
    }
    return d;
}

TEST(UpgradeDrive, TheTopLevelsAccelerateFasterReachHigherAndStopShorterWithinTheGrip) {
    std::printf("\n  car         level  0-100 km/h   top km/h (25 s)   100-0 m   rear slip   front slip   (slip above 20 km/h)\n");
    for (int car : {0, 2}) {
        const std::string& name = Vordane::CarRoster()[size_t(car)].name;
        const Drive base = Measure(car, 0);
        const Drive full = Measure(car, 9);
        for (const auto& [level, d] : {std::pair{0, base}, std::pair{9, full}})
            std::printf("  %-10s  %5d  %8.2f s  %16.1f  %8.1f   %9.3f   %10.3f\n", name.c_str(), level, d.zeroTo100, d.top,
                        d.stop100, d.rearSlip, d.frontSlip);
        SCOPED_TRACE(name);
        ASSERT_FALSE(std::isnan(base.zeroTo100));
        ASSERT_FALSE(std::isnan(full.zeroTo100));
        EXPECT_LT(full.zeroTo100, base.zeroTo100 * 0.9f) << "clearly quicker to 100";
        EXPECT_GT(full.top, base.top + 10.0f) << "clearly faster at the top";
        EXPECT_LT(full.stop100, base.stop100 * 0.9f) << "clearly shorter stop";
        // No new wheelspin or locking: slip stays in the tyre's working range, no worse than stock
        // by more than a little.
        EXPECT_LT(full.rearSlip, std::max(0.25f, base.rearSlip * 1.5f));
        EXPECT_LT(full.frontSlip, std::max(0.25f, base.frontSlip * 1.5f));
    }
}

} // namespace
