// Money on the streets: the designers' file, and a pickup taken by driving through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Project/FreeRide/FreeRideRun.h"
#include "Scripts/Data/PickupsData.h"
#include "Scripts/FreeRide/CollectibleText.h"
#include "Scripts/FreeRide/MoneyPickup.h"
#include "Scripts/Game/GameplayEvents.h"
#include "platform/input/Key.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Label.h"

namespace {

using namespace TestSupport;
using namespace Platform;

// Matches on a substring, so a case names only the telling part of a problem line and the rest of
// its wording can change freely.
bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(Pickups, TheShippedFileReadsCleanAndEveryPickupLiesOnTheGroundOfAStreet) {
    std::vector<std::string> problems;
    const Vordane::PickupsData data = Vordane::ParsePickups(Vordane::EmbeddedPickupsJson(), &problems);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Without this an empty list would skip the loop below and the ground check would pass having
    // tested nothing.
    ASSERT_FALSE(data.pickups.empty());
    FreeRideRun city;
    for (const Vordane::PickupSpot& spot : data.pickups) {
        SCOPED_TRACE(std::to_string(spot.x) + ", " + std::to_string(spot.z));
        RaycastHit hit;
        // The ray starts at y = 40 and reaches down to y = -40, so the first thing hit is whatever
        // covers the spot from above. It has to be an ASSERT, because the next line reads the hit
        // point and its collider.
        ASSERT_TRUE(city.physics->Raycast({spot.x, 40.0f, spot.z}, Vector3::Down(), hit, 80.0f));
        EXPECT_LT(hit.point.y, 0.5f) << "not on a roof or a prop: " << hit.collider->GetGameObject().Name();
    }
}

TEST(Pickups, BadDataFallsBackEntryByEntry) {
    struct Case {
        const char* json;
        size_t count;     // pickups read
        int firstAmount;  // of the first one read
        const char* line; // a problem reported
    };
    // The damage decides how much is replaced. Broken JSON or an empty list gives the whole
    // built-in list; an entry without x is dropped and the next one kept (one pickup, amount 7);
    // an amount of -3 or 2.5 keeps its entry but pays 50; a bad respawn time leaves the pickups
    // untouched.
    const Case cases[] = {
        {"{\"pickups\": [", Vordane::Pickups().pickups.size(), Vordane::Pickups().pickups[0].amount, "broken JSON"},
        {"{\"pickups\": []}", Vordane::Pickups().pickups.size(), Vordane::Pickups().pickups[0].amount, "no usable pickup"},
        {"{\"pickups\": [{\"z\": 1, \"amount\": 5}, {\"x\": 2, \"z\": 1, \"amount\": 7}]}", 1, 7, "x is not a number"},
        {"{\"pickups\": [{\"x\": 2, \"z\": 1, \"amount\": -3}]}", 1, 50, "amount -3"},
        {"{\"pickups\": [{\"x\": 2, \"z\": 1, \"amount\": 2.5}]}", 1, 50, "amount 2.5"},
        {"{\"respawnSeconds\": 0, \"pickups\": [{\"x\": 2, \"z\": 1, \"amount\": 9}]}", 1, 9, "respawnSeconds 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        std::vector<std::string> problems;
        const Vordane::PickupsData data = Vordane::ParsePickups(c.json, &problems);
        // Stops the case here on a wrong count, since the next line indexes the first pickup.
        ASSERT_EQ(data.pickups.size(), c.count);
        EXPECT_EQ(data.pickups[0].amount, c.firstAmount);
        EXPECT_GE(data.respawnSeconds, 1.0f);
        EXPECT_TRUE(Mentions(problems, c.line)) << (problems.empty() ? "no problem reported" : problems.front());
    }
}

// The first pickup lies on the street ahead of the free ride's start.
TEST(Pickups, DrivingThroughAPickupPaysItOnceShowsItAndItComesBack) {
    FreeRideRun city;
    auto* pickup = city.t.runtime.FindFirst<Vordane::MoneyPickup>();
    ASSERT_NE(pickup, nullptr);
    // Longer than the 2.5 s spent backing up below, so the pickup is still away then, and short
    // enough to be over after the 3 s that follow.
    pickup->respawnSeconds = 3.0f;
    std::vector<int> collected;
    const Connection heard =
        Vordane::GameplayEvents::Instance(city.t.runtime)->DollarsCollected.Connect([&](int amount) { collected.push_back(amount); });
    const int before = city.Dollars();
    auto* notice = city.t.runtime.FindFirst<Vordane::CollectibleText>();
    ASSERT_NE(notice, nullptr);

    city.input.KeyDown(Key::Up);
    // Runs for at most 400 steps of 0.02 s, 8 s of driving, and stops at the first payment so the
    // checks below see the moment just after it.
    for (int i = 0; i < 400 && collected.empty(); ++i) city.Seconds(0.02);
    city.input.KeyUp(Key::Up);
    // Comparing the whole list checks the amount and the count together: a second payment would
    // make it longer.
    ASSERT_EQ(collected, std::vector<int>{pickup->amount}) << "once, for all of the car's colliders";
    EXPECT_EQ(city.Dollars() - before, pickup->amount);
    EXPECT_TRUE(pickup->Taken());
    EXPECT_FALSE(pickup->visual.Get()->ActiveSelf());
    EXPECT_TRUE(notice->_notice.Get()->ActiveSelf());
    EXPECT_EQ(notice->_valueText.Get()->Text(), "+$" + std::to_string(pickup->amount));

    city.input.KeyDown(Key::Down); // stop on it, back up through it while it is away
    city.Seconds(2.5);
    city.input.KeyUp(Key::Down);
    EXPECT_EQ(collected.size(), 1u);
    EXPECT_EQ(city.Dollars() - before, pickup->amount);
    // Brings the time since the pickup to at least 5.5 s, past the 3 s set above.
    city.Seconds(3.0);
    EXPECT_FALSE(pickup->Taken()) << "back after its respawn time";
    EXPECT_TRUE(pickup->visual.Get()->ActiveSelf());
    EXPECT_FALSE(notice->_notice.Get()->ActiveSelf()) << "the notice has flown out";
}

TEST(Pickups, TheCareerHasNoMoneyOnTheStreets) {
    CityRun city(0, [](CityRun& c) { c.prefs->SetString(Vordane::CurrentSceneKey, "Levels"); });
    EXPECT_EQ(city.t.runtime.FindFirst<Vordane::MoneyPickup>(), nullptr);
    EXPECT_EQ(city.t.runtime.FindFirst<Vordane::CollectibleText>(), nullptr);
    // The control: without it the null checks above would also pass if no scene ever made a
    // pickup.
    FreeRideRun free;
    EXPECT_NE(free.t.runtime.FindFirst<Vordane::MoneyPickup>(), nullptr);
}

} // namespace
