// TOP SPEED on the boulevard: every car at every level, through the real City scene on empty streets,
// flat out from a standing start at the west end of the long straight along the sea wall. The speed
// at its east end rises with every level. The table goes to the test's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "Project/CityRun.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Data/UpgradeTables.h"
#include "platform/city/CityLayout.h"

namespace {

using namespace Platform;
using TestSupport::CityRun;

constexpr std::uint64_t CitySeed = 20261223; // the City scene's

// km/h at the far end of the straight (30 m short of the bend), after a start 20 m in from the west end.
float FlatOut(int car, int level, const Boulevard& boulevard) {
    CityRun city(car, [&](CityRun& run) {
        CityRun::EmptyStreets(run);
        run.prefs->SetInt(*Vordane::ComposeKey("Speed", car), level);
    });
    const Vector3 ahead = (boulevard.straightEnd - boulevard.straightStart).Normalized();
    RigidBody* body = city.Car().GetComponent<RigidBody>();
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
    body->SetPositionAndRotation(boulevard.straightStart + ahead * 20.0f + Vector3(0, 0.5f, 0), Quaternion::LookRotation(ahead));
    city.Seconds(0.5);
    city.input.SetAxis("Vertical", 1.0f);
    const float goal = Vector3::Distance(boulevard.straightStart, boulevard.straightEnd) - 30.0f;
    for (float t = 0.0f; t < 90.0f; t += 0.02f) {
        // Held on the centre line: across is left of it, the heading's share across is turning left.
        const Transform& car = city.CarTransform();
        const Vector3 from = car.Position() - boulevard.straightStart;
        if (Vector3::Dot(from, ahead) >= goal) return city.Car().CurrentSpeed();
        const Vector3 left = Vector3::Cross(ahead, Vector3::Up());
        const float across = Vector3::Dot(from, left), turning = Vector3::Dot(car.Forward(), left);
        city.input.SetAxis("Horizontal", std::clamp(0.08f * across + 2.0f * turning, -0.3f, 0.3f));
        city.Seconds(0.02);
    }
    ADD_FAILURE() << "the car never reached the end of the straight";
    return 0.0f;
}

class TopSpeed : public testing::TestWithParam<int> {};

TEST_P(TopSpeed, EveryLevelRaisesTheSpeedReachedOnTheBoulevard) {
    const int car = GetParam();
    CitySettings settings;
    settings.seed = CitySeed;
    const CityLayout layout = GenerateCityLayout(settings);
    ASSERT_TRUE(layout.boulevard.Present());
    ASSERT_GE(Vector3::Distance(layout.boulevard.straightStart, layout.boulevard.straightEnd), 1000.0f);
    std::array<float, Vordane::UpgradeLevels> reached{};
    std::string row = Vordane::CarRoster()[size_t(car)].name + ":";
    for (int level = 0; level < Vordane::UpgradeLevels; ++level) {
        reached[size_t(level)] = FlatOut(car, level, layout.boulevard);
        row += " " + std::to_string(int(reached[size_t(level)] + 0.5f));
    }
    std::printf("[ top speed km/h, levels 0..9 ] %s\n", row.c_str());
    for (int level = 1; level < Vordane::UpgradeLevels; ++level)
        EXPECT_GT(reached[size_t(level)], reached[size_t(level - 1)] + 1.0f) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(EveryCar, TopSpeed, testing::Range(0, 6));

} // namespace
