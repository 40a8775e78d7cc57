// The roster file: what the shipped one holds and how a broken one falls back.
#include <gtest/gtest.h>

#include <set>

#include "Scripts/Data/CarRoster.h"
#include "Scripts/Data/EmbeddedCarRoster.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "support/TestRuntime.h"

namespace {

using Platform::LogLevel;
using Vordane::CarRosterEntry;

std::vector<std::string> Models(const std::vector<CarRosterEntry>& roster) {
    std::vector<std::string> out;
    for (const auto& e : roster) out.push_back(e.model);
    return out;
}

TEST(CarRoster, ShippedFileListsSixDistinctCarsAtRisingPrices) {
    TestSupport::LogCapture log;
    std::vector<std::string> problems;
    const auto roster = Vordane::ParseCarRoster(Vordane::EmbeddedCarRosterJson(), &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(roster.size(), 6u);
    EXPECT_EQ(Models(roster), Models(Vordane::BuiltInCarRoster()));
    std::set<std::string> names;
    for (size_t i = 0; i < roster.size(); ++i) {
        names.insert(roster[i].name);
        EXPECT_EQ(roster[i].spec.name, roster[i].name);
        if (i > 0) {
            EXPECT_GT(roster[i].cost, roster[i - 1].cost) << roster[i].name;
        }
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(roster[0].cost, 0);
    EXPECT_EQ(Models(Vordane::CarRoster()), Models(roster));
}

TEST(CarRoster, BuiltInRosterHasEveryModelOnceAtRisingPrices) {
    const auto roster = Vordane::BuiltInCarRoster();
    ASSERT_EQ(Models(roster), std::vector<std::string>(Vordane::CarModelIds().begin(), Vordane::CarModelIds().end()));
    EXPECT_EQ(roster[0].cost, 0);
    for (size_t i = 1; i < roster.size(); ++i) EXPECT_GT(roster[i].cost, roster[i - 1].cost);
}

TEST(CarRoster, OverridesReplaceTheModelsTuning) {
    const auto roster = Vordane::ParseCarRoster(R"({"cars": [
        {"model": "suv", "name": "Ranger", "cost": 999,
         "tuning": {"mass": 2100, "enginePower": 3000, "brakePower": 1900, "maxSpeed": 140, "maxSteer": 30,
                    "paint": [0.1, 0.2, 0.3]}},
        {"model": "sedan"}]})");
    ASSERT_EQ(roster.size(), 2u);
    const Vordane::CarSpec& suv = roster[0].spec;
    EXPECT_EQ(roster[0].name, "Ranger");
    EXPECT_EQ(suv.name, "Ranger");
    EXPECT_EQ(roster[0].cost, 999);
    EXPECT_EQ(suv.price, 999);
    EXPECT_FLOAT_EQ(suv.mass, 2100);
    EXPECT_FLOAT_EQ(suv.enginePower, 3000);
    EXPECT_FLOAT_EQ(suv.brakePower, 1900);
    EXPECT_FLOAT_EQ(suv.maxSpeed, 140);
    EXPECT_FLOAT_EQ(suv.maxSteer, 30);
    EXPECT_FLOAT_EQ(suv.paint.b, 0.3f);
    // Untouched fields and an entry with no overrides keep the model's values.
    EXPECT_FLOAT_EQ(suv.wheelbase, Vordane::CarModelSpec("suv")->wheelbase);
    const Vordane::CarSpec sedan = *Vordane::CarModelSpec("sedan");
    EXPECT_EQ(roster[1].name, sedan.name);
    EXPECT_EQ(roster[1].cost, sedan.price);
    EXPECT_FLOAT_EQ(roster[1].spec.mass, sedan.mass);
}

struct BadFile {
    const char* what;
    const char* json;
    std::vector<std::string> models; // what the roster ends up with
    int errors, warnings;
    const char* mentions;            // in the first problem line
};

const std::vector<std::string> Builtin = {"hatchback", "sedan", "pickup", "suv", "coupe", "sportscar"};

const BadFile BadFiles[] = {
    {"broken JSON", R"({"cars": [{"model": "sedan",}]})", Builtin, 1, 0, "broken JSON"},
    {"not a roster object", R"([{"model": "sedan"}])", Builtin, 1, 0, "\"cars\""},
    {"empty list", R"({"cars": []})", Builtin, 1, 0, "no usable car"},
    {"unknown model skipped", R"({"cars": [{"model": "tank"}, {"model": "coupe"}]})", {"coupe"}, 1, 0, "\"tank\""},
    {"missing model skipped", R"({"cars": [{"name": "Nameless"}, {"model": "coupe"}]})", {"coupe"}, 1, 0, "car 0"},
    {"only unknown models", R"({"cars": [{"model": "tank"}]})", Builtin, 2, 0, "unknown model"},
    {"negative mass", R"({"cars": [{"model": "sedan", "tuning": {"mass": -5}}]})", {"sedan"}, 0, 1, "mass"},
    {"huge number", R"({"cars": [{"model": "sedan", "tuning": {"enginePower": 1e9}}]})", {"sedan"}, 0, 1, "enginePower"},
    {"number as text", R"({"cars": [{"model": "sedan", "tuning": {"maxSpeed": "fast"}}]})", {"sedan"}, 0, 1, "maxSpeed"},
    {"steer out of range", R"({"cars": [{"model": "sedan", "tuning": {"maxSteer": 95}}]})", {"sedan"}, 0, 1, "maxSteer"},
    {"paint not rgb", R"({"cars": [{"model": "sedan", "tuning": {"paint": [1.5, 0, 0]}}]})", {"sedan"}, 0, 1, "paint"},
    {"negative cost", R"({"cars": [{"model": "sedan", "cost": -100}]})", {"sedan"}, 0, 1, "cost"},
    {"fractional cost", R"({"cars": [{"model": "sedan", "cost": 12.5}]})", {"sedan"}, 0, 1, "cost"},
    {"misspelt field", R"({"cars": [{"model": "sedan", "tuning": {"enginepower": 3000}}]})", {"sedan"}, 0, 1, "enginepower"},
};

class BadRosterFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadRosterFile, LogsClearlyAndFallsBackSafely) {
    const BadFile& c = GetParam();
    TestSupport::LogCapture log;
    std::vector<std::string> problems;
    const auto roster = Vordane::ParseCarRoster(c.json, &problems);
    EXPECT_EQ(Models(roster), c.models);
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    ASSERT_EQ(problems.size(), log.lines.size());
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find(c.mentions), std::string::npos) << problems[0];
    // A rejected value leaves the model's own in place.
    if (c.warnings > 0) {
        const Vordane::CarSpec sedan = *Vordane::CarModelSpec("sedan");
        const Vordane::CarSpec& got = roster[0].spec;
        EXPECT_EQ(got.mass, sedan.mass);
        EXPECT_EQ(got.enginePower, sedan.enginePower);
        EXPECT_EQ(got.maxSpeed, sedan.maxSpeed);
        EXPECT_EQ(got.maxSteer, sedan.maxSteer);
        EXPECT_EQ(got.paint.r, sedan.paint.r);
        EXPECT_EQ(roster[0].cost, sedan.price);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRosterFile, ::testing::ValuesIn(BadFiles), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(CarRoster, CarDataBuildsEachEntryAtItsPositionAndPrice) {
    TestSupport::LogCapture quiet;
    const auto roster = Vordane::ParseCarRoster(
        R"({"cars": [{"model": "pickup", "cost": 5}, {"model": "coupe", "name": "Light", "cost": 7, "tuning": {"mass": 900}}]})");
    const auto cars = Vordane::MakeCarData(roster);
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0].Cost, 5);
    EXPECT_EQ(cars[1].Cost, 7);
    EXPECT_EQ(cars[0].Index, 0);
    EXPECT_EQ(cars[1].Index, 1);

    TestSupport::TestRuntime t;
    auto physics = Platform::PhysicsSystem::Install(t.runtime);
    Platform::GameObject* built = nullptr;
    t.Load([&](Platform::Scene& s) { built = &cars[1].CarModel(s); });
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Name(), "Light");
    EXPECT_FLOAT_EQ(built->GetComponent<Platform::RigidBody>()->Mass(), 900.0f);
}

} // namespace
