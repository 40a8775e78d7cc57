// The stunt plaza's jumps through the real City scene: every stock car driven flat out straight up
// each ramp at the ramp's launch speed stays off the ground for about the air the ramp is made for,
// lands on its wheels where the layout says, on the plaza. The table goes to the test's output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Project/CityRun.h"
#include "Scripts/Data/CarRoster.h"
#include "platform/city/CityLayout.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace Platform;
using TestSupport::CityRun;

constexpr std::uint64_t CitySeed = 20261223; // the City scene's

bool AnyWheelDown(VehicleController2017& car) {
    for (const auto& ref : car.Wheel_Colliders)
        if (const WheelCollider* w = ref.Get(); w && w->IsGrounded()) return true;
    return false;
}

struct Flight {
    float air = -1.0f; // s from the last wheel leaving the ramp to the first one touching down again
    Vector3 landedAt;
    float uprightness = 0.0f; // the car's up against the world's, at touch-down
};

Flight Jump(CityRun& city, const StuntRamp& jump) {
    const Ramp& r = jump.ramp;
    const Vector3 ahead(std::sin(r.yaw * Math::Deg2Rad), 0.0f, std::cos(r.yaw * Math::Deg2Rad));
    RigidBody* body = city.Car().GetComponent<RigidBody>();
    body->SetAngularVelocity(Vector3::Zero());
    body->SetPositionAndRotation(r.position - ahead * (r.length * 0.5f + 20.0f) + Vector3(0, 0.5f, 0), Quaternion::LookRotation(ahead));
    body->SetVelocity(ahead * jump.launchSpeed);
    city.input.SetAxis("Vertical", 1.0f);
    float left = -1.0f;
    for (float t = 0.0f; t < 10.0f; t += 0.02f) {
        // Held at the launch speed up to the ramp, as a driver would arrive at it.
        const float along = Vector3::Dot(city.CarTransform().Position() - r.position, ahead);
        if (along < -r.length * 0.5f - 2.0f) body->SetVelocity(ahead * jump.launchSpeed + Vector3(0, body->Velocity().y, 0));
        city.Seconds(0.02);
        const bool down = AnyWheelDown(city.Car());
        if (left < 0.0f && !down && along > r.length * 0.5f - 1.0f) left = t;
        if (left >= 0.0f && down)
            return {t - left, city.CarTransform().Position(), Vector3::Dot(city.CarTransform().Up(), Vector3::Up())};
    }
    return {};
}

TEST(StuntPlaza, EachRampGivesItsAirToEveryStockCar) {
    CitySettings settings;
    settings.seed = CitySeed;
    const CityLayout layout = GenerateCityLayout(settings);
    const StuntPlaza& plaza = layout.stuntPlaza;
    ASSERT_EQ(plaza.ramps.size(), 3u);
    std::printf("[ air s at launch km/h ]");
    for (const StuntRamp& j : plaza.ramps) std::printf("  %.0f s ramp at %.0f", j.airSeconds, j.launchSpeed * 3.6f);
    std::printf("\n");
    for (int car = 0; car < int(Vordane::CarRoster().size()); ++car) {
        std::string row = Vordane::CarRoster()[size_t(car)].name + ":";
        for (const StuntRamp& jump : plaza.ramps) {
            CityRun city(car, CityRun::EmptyStreets);
            const Flight f = Jump(city, jump);
            row += " " + std::to_string(f.air).substr(0, 4);
            EXPECT_GT(f.air, jump.airSeconds * 0.8f) << row;
            EXPECT_LT(f.air, jump.airSeconds * 1.2f) << row;
            EXPECT_GT(f.uprightness, 0.8f) << row << ": lands on its wheels";
            const Vector3 off = f.landedAt - jump.landing;
            EXPECT_LT(std::sqrt(off.x * off.x + off.z * off.z), 12.0f) << row << ": lands where the layout says";
            EXPECT_TRUE(plaza.area.Contains(Vector3(f.landedAt.x, 0.0f, f.landedAt.z))) << row;
        }
        std::printf("[ air s ] %s\n", row.c_str());
    }
}

} // namespace
