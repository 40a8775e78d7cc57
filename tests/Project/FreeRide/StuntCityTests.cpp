// Drifts, jumps, their records, the stunt bonus and the lifetime totals, through the real City scene.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Project/FreeRide/FreeRideRun.h"
#include "Scripts/FreeRide/BonusText.h"
#include "Scripts/FreeRide/StuntText.h"
#include "platform/ui/RectTransform.h"
#include "Scripts/Game/GameplayEvents.h"
#include "Vehicle/CrashEffects.h"
#include "Vehicle/SmoothFollow.h"
#include "platform/city/CityLayout.h"
#include "platform/input/Key.h"
#include "platform/ui/Label.h"

namespace {

using namespace TestSupport;
using namespace Platform;
using Vordane::ComposeKey;

// Every stunt that ended, with the score it had.
struct Ended {
    std::vector<float> scores;
    int records = 0;
    Connection changed, stopped, record;
    float last = 0.0f;
    explicit Ended(Vordane::StuntDetector& d)
        : changed(d.Changed.Connect([this](float s) { last = s; })),
          stopped(d.Stopped.Connect([this] { scores.push_back(last); })),
          record(d.NewRecord.Connect([this](float) { ++records; })) {}
};

// A key pressed for one frame, as a player taps it.
void Tap(CityRun& city, Key key) {
    city.input.NewFrame();
    city.input.KeyDown(key);
    city.t.Frame(CityRun::Step);
    city.input.KeyUp(key);
}

float Saved(CityRun& city, std::string_view prefix, int car = 0) { return city.prefs->GetFloat(*ComposeKey(prefix, car), -1.0f); }

TEST(FreeRideStunts, SkidsWithinTheGraceAreOneDriftAndLongerPausesTwo) {
    struct Case {
        double pause;
        std::vector<float> scores;
    };
    for (const Case& c : {Case{0.3, {8.0f}}, Case{0.6, {4.0f, 4.0f}}}) {
        SCOPED_TRACE(c.pause);
        FreeRideRun city;
        Ended drifts(city.Drift());
        city.Skid(true, 0.4);
        city.Skid(false, c.pause);
        city.Skid(true, 0.4);
        city.Skid(false, 1.0);
        ASSERT_EQ(drifts.scores.size(), c.scores.size());
        for (size_t i = 0; i < c.scores.size(); ++i) EXPECT_NEAR(drifts.scores[i], c.scores[i], 0.11f);
        EXPECT_EQ(drifts.records, 1) << "only the first of two equal drifts beats the record";
        EXPECT_NEAR(Saved(city, Vordane::BestDriftKey), c.scores.front(), 0.11f);
        EXPECT_EQ(city.Dollars(), Vordane::Menu::Wallet::Of(city.t.runtime)->startingDollars)
            << "a drift under a second earns no bonus";
    }
}

// The player's own hand-brake slide at speed: a drift is scored, saved as the car's record, paid, and
// its path counted as drift distance within the distance driven.
TEST(FreeRideStunts, AHandBrakeSlideIsADriftThatIsSavedPaidAndMeasured) {
    FreeRideRun city(1);
    Ended drifts(city.Drift());
    int found = 0; // money picked up on the way
    const Connection pickups =
        Vordane::GameplayEvents::Instance(city.t.runtime)->DollarsCollected.Connect([&](int amount) { found += amount; });
    const int before = city.Dollars();
    city.input.KeyDown(Key::Up);
    city.Seconds(3.0);
    city.input.KeyDown(Key::Space);
    city.input.KeyDown(Key::Left);
    city.Seconds(1.0);
    city.input.KeyUp(Key::Space);
    city.input.KeyUp(Key::Left);
    city.input.KeyUp(Key::Up);
    city.input.KeyDown(Key::Down);
    city.Seconds(6.0);
    ASSERT_EQ(drifts.scores.size(), 1u);
    const float score = drifts.scores[0];
    EXPECT_GT(score, 10.0f) << "over a second of sliding";
    EXPECT_EQ(drifts.records, 1);
    EXPECT_FLOAT_EQ(Saved(city, Vordane::BestDriftKey, 1), score);
    EXPECT_NEAR(city.Dollars() - before - found, std::floor((score - 10.0f) * 6.0f) / 2.0f, 1.0f);
    const float drifted = city.Metrics().DriftDistance(), driven = city.Metrics().DroveDistance();
    EXPECT_GT(drifted, 5.0f);
    EXPECT_LT(drifted, driven);
    city.t.runtime.SetPaused(true); // the app going to the background saves the totals
    EXPECT_FLOAT_EQ(city.prefs->GetFloat(Vordane::DriftDistanceKey), drifted);
    EXPECT_FLOAT_EQ(city.prefs->GetFloat(Vordane::TravelDistanceKey), driven);
}

// 60 bonus points a second of stunt past the first, half of them paid: the same at any frame rate.
TEST(FreeRideStunts, TheBonusPaysTheSameForAStuntAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        FreeRideRun city;
        const int before = city.Dollars();
        auto* bonus = city.t.runtime.FindFirst<Vordane::BonusText>();
        ASSERT_NE(bonus, nullptr);
        city.Skid(true, 3.0, 1.0 / fps);
        const Vector2 start = bonus->_box.Get()->CanvasRect().Center();
        EXPECT_EQ(bonus->_text.Get()->Text(), "$60");
        city.Skid(false, 1.0, 1.0 / fps); // the grace, then half a second of flight
        EXPECT_TRUE(bonus->Flying());
        const Vector2 flown = bonus->_box.Get()->CanvasRect().Center();
        EXPECT_GT(flown.x, start.x + 50.0f) << "towards the top-right corner";
        EXPECT_GT(flown.y, start.y + 20.0f);
        EXPECT_EQ(city.Dollars(), before) << "paid once it has faded";
        city.Skid(false, 4.0, 1.0 / fps);
        EXPECT_NEAR(city.Dollars() - before, 60, 1.0) << "a 3 s drift pays about 60 dollars";
    }
}

TEST(FreeRideStunts, ADriftThatEndsInACrashScoresNothing) {
    FreeRideRun city;
    Ended drifts(city.Drift());
    const int before = city.Dollars();
    city.Skid(true, 2.0);
    city.Car().GetComponent<CrashEffects>()->Impact.Raise(0.6f);
    city.Skid(false, 4.0);
    EXPECT_EQ(drifts.records, 0);
    EXPECT_FALSE(city.prefs->HasKey(*ComposeKey(Vordane::BestDriftKey, 0)));
    EXPECT_EQ(city.Dollars(), before);
    // A drift after it counts again.
    city.Skid(true, 1.5);
    city.Skid(false, 4.0);
    EXPECT_EQ(drifts.records, 1);
    EXPECT_EQ(city.Dollars() - before, 15);
}

// A driven car thrown up by a bump flies, and the jump is scored by its time in the air.
TEST(FreeRideStunts, AJumpScoresItsTimeInTheAir) {
    FreeRideRun city;
    Ended jumps(city.Jump());
    city.input.KeyDown(Key::Up);
    city.Seconds(1.5);
    city.input.KeyUp(Key::Up);
    RigidBody& body = city.Body();
    body.SetVelocity(body.Velocity() + Vector3(0, 9.0f, 0));
    double air = 0.0;
    bool left = false;
    for (int i = 0; i < 300 && (!left || !city.Jump().IsGrounded() || air == 0.0); ++i) {
        city.input.NewFrame();
        city.t.Frame(CityRun::Step);
        if (!city.Jump().IsGrounded()) left = true, air += CityRun::Step;
    }
    city.Seconds(1.0);
    ASSERT_EQ(jumps.scores.size(), 1u);
    EXPECT_NEAR(jumps.scores[0], air * 10.0, 0.25) << "10 points a second off the ground";
    EXPECT_GT(air, 1.0);
    EXPECT_FLOAT_EQ(Saved(city, Vordane::BestJumpKey), jumps.scores[0]);
    EXPECT_GT(city.Metrics().JumpDistance(), 1.0f);
}

// The plaza's big ramp, driven at its launch speed: the jump scores about its time in the air.
TEST(FreeRideStunts, AJumpOffTheBigRampScoresItsAir) {
    CitySettings settings;
    settings.seed = 20261223; // the City scene's
    const CityLayout layout = GenerateCityLayout(settings);
    ASSERT_EQ(layout.stuntPlaza.ramps.size(), 3u);
    const StuntRamp& jump = layout.stuntPlaza.ramps.back();
    const Ramp& r = jump.ramp;
    const Vector3 ahead(std::sin(r.yaw * Math::Deg2Rad), 0.0f, std::cos(r.yaw * Math::Deg2Rad));
    FreeRideRun city;
    RigidBody& body = city.Body();
    body.SetAngularVelocity(Vector3::Zero());
    body.SetPositionAndRotation(r.position - ahead * (r.length * 0.5f + 20.0f) + Vector3(0, 0.5f, 0), Quaternion::LookRotation(ahead));
    body.SetVelocity(ahead * jump.launchSpeed);
    Ended jumps(city.Jump());
    city.input.SetAxis("Vertical", 1.0f);
    double air = 0.0, flight = 0.0; // all the time off the ground; the first flight alone
    bool left = false, landed = false;
    for (int i = 0; i < 600 && jumps.scores.empty(); ++i) {
        // Held at the launch speed up to the ramp, as a driver would arrive at it.
        const float along = Vector3::Dot(city.CarTransform().Position() - r.position, ahead);
        if (along < -r.length * 0.5f - 2.0f) body.SetVelocity(ahead * jump.launchSpeed + Vector3(0, body.Velocity().y, 0));
        if (left) city.input.SetAxis("Vertical", 0.0f);
        city.input.NewFrame();
        city.t.Frame(CityRun::Step);
        const bool down = city.Jump().IsGrounded();
        if (!down && along > r.length * 0.5f - 1.0f) left = true;
        if (left && down) landed = true;
        if (left && !down) air += CityRun::Step;
        if (left && !landed) flight += CityRun::Step;
    }
    ASSERT_EQ(jumps.scores.size(), 1u);
    // A bounce inside the grace time is the same jump.
    EXPECT_GT(flight, jump.airSeconds * 0.8);
    EXPECT_NEAR(jumps.scores[0], air * 10.0, 1.0) << "10 points a second off the ground";
    EXPECT_FLOAT_EQ(Saved(city, Vordane::BestJumpKey), jumps.scores[0]);
}

// A drift and a jump block each other: a car that leaves the ground inside a drift's grace time
// is scored as jumping only once the drift has ended.
TEST(FreeRideStunts, AJumpWaitsForTheDriftsGraceToRunOut) {
    FreeRideRun city;
    Ended drifts(city.Drift()), jumps(city.Jump());
    city.Skid(true, 1.0);
    city.Body().SetVelocity(Vector3(0, 9, 0));
    double air = 0.0, takeOff = -1.0; // s in the air; s from the kick until the probe loses the ground
    for (int i = 0; i < 200; ++i) {
        city.Skid(false, CityRun::Step);
        if (city.Jump().IsGrounded()) continue;
        if (takeOff < 0.0) takeOff = i * CityRun::Step;
        air += CityRun::Step;
    }
    ASSERT_EQ(drifts.scores.size(), 1u);
    EXPECT_NEAR(drifts.scores[0], 10.0f, 0.11f) << "the flight does not lengthen the drift";
    ASSERT_EQ(jumps.scores.size(), 1u);
    ASSERT_GT(air, 1.0);
    ASSERT_LT(takeOff, 0.5);
    // The grace runs from the kick: the jump scores only the air time after it.
    EXPECT_NEAR(jumps.scores[0], (air - (0.5 - takeOff)) * 10.0, 0.3);
}

// Only a stunt the player drove counts: a car put somewhere (dropped, respawned, recovered, flipped)
// falls or lands without a jump, and one put elsewhere mid-jump loses it.
TEST(FreeRideStunts, ACarPutSomewhereIsNeverAJump) {
    struct Case {
        const char* name;
        std::function<void(FreeRideRun&)> put;
    };
    const Case cases[] = {
        {"dropped from above",
         [](FreeRideRun& c) { c.Body().SetPositionAndRotation(c.Body().Position() + Vector3(0, 8, 0), c.Body().Rotation()); }},
        {"respawned mid-jump",
         [](FreeRideRun& c) {
             c.Body().SetVelocity(Vector3(0, 9, 0));
             c.Seconds(0.6);
             Vordane::GameplayEvents::SendDeathZoneEnter();
         }},
        {"recovered mid-jump",
         [](FreeRideRun& c) {
             c.Body().SetVelocity(Vector3(0, 9, 0));
             c.Seconds(0.6);
             Tap(c, Key::R);
         }},
        {"flipped from its roof",
         [](FreeRideRun& c) {
             c.Body().SetPositionAndRotation(c.Body().Position() + Vector3(0, 1.5f, 0), Quaternion::Euler(0, 0, 180));
             c.Seconds(2.0);
             Tap(c, Key::F);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeRideRun city;
        Ended jumps(city.Jump());
        const int before = city.Dollars();
        c.put(city);
        city.Seconds(4.0);
        EXPECT_EQ(jumps.records, 0);
        EXPECT_FALSE(city.prefs->HasKey(*ComposeKey(Vordane::BestJumpKey, 0)));
        EXPECT_EQ(city.Dollars(), before);
    }
}

// A car put elsewhere while it drives (a respawn, a recover) has not driven there.
TEST(FreeRideStunts, APlacementIsNoDistanceDriven) {
    FreeRideRun city;
    city.input.KeyDown(Key::Up);
    city.Seconds(2.0);
    const float driven = city.Metrics().DroveDistance();
    const Vector3 far = city.Body().Position() + city.CarTransform().Forward() * 120.0f;
    city.Body().SetPositionAndRotation(far, city.Body().Rotation());
    city.Seconds(0.5);
    const float after = city.Metrics().DroveDistance() - driven;
    EXPECT_GT(after, 1.0f) << "it drives on from there";
    EXPECT_LT(after, 15.0f) << "without the 120 m it was moved";
}

TEST(FreeRideStunts, TheScoreLabelClimbsRanksAndShowsTheRecordLook) {
    // A car whose record is 50 points: ranks climb every 20 points and stop at the second-to-last.
    FreeRideRun city(0, [](CityRun& c) { c.prefs->SetFloat(*ComposeKey(Vordane::BestDriftKey, 0), 50.0f); });
    auto* text = city.t.runtime.FindFirst<Vordane::DriftText>();
    ASSERT_NE(text, nullptr);
    Ui::Label& title = *text->_titleText.Get();
    Ui::Label& value = *text->_valueText.Get();
    EXPECT_FALSE(text->_panel.Get()->ActiveSelf()) << "hidden between stunts";
    city.Skid(true, 0.5);
    EXPECT_TRUE(text->_panel.Get()->ActiveSelf());
    EXPECT_EQ(title.Text(), text->_titles[0]);
    EXPECT_EQ(value.Text(), "40") << "ten times the whole points";
    city.Skid(true, 2.0);
    EXPECT_EQ(title.Text(), text->_titles[1]);
    EXPECT_TRUE(title.color == text->_titleColors[1]);
    city.Skid(true, 2.0);
    EXPECT_EQ(title.Text(), text->_titles[2]);
    EXPECT_TRUE(title.color == Vordane::StuntText::DefaultTitleColors()[2]) << "yellow";
    EXPECT_FALSE(text->InRecordState());
    city.Skid(true, 1.2); // past 50
    EXPECT_TRUE(text->InRecordState());
    EXPECT_EQ(title.Text(), text->_titles.back());
    EXPECT_TRUE(value.color == text->_bestJumpColor);
    EXPECT_TRUE(text->_glowEffects[0].Get()->ActiveSelf());
    city.Skid(false, 0.6);
    EXPECT_FALSE(text->_panel.Get()->ActiveSelf());
    EXPECT_TRUE(text->_recordBanner.Get()->ActiveSelf()) << "the new record is celebrated";
    EXPECT_TRUE(value.color == text->_defaultColor) << "the next stunt starts in the plain look";

    // A very long drift without a record stops at the second-to-last title.
    FreeRideRun fresh(0, [](CityRun& c) { c.prefs->SetFloat(*ComposeKey(Vordane::BestDriftKey, 0), 1000.0f); });
    auto* other = fresh.t.runtime.FindFirst<Vordane::DriftText>();
    fresh.Skid(true, 20.0);
    EXPECT_EQ(other->_titleText.Get()->Text(), other->_titles[other->_titles.size() - 2]);
}

TEST(FreeRideStunts, TheCamerasOpenUpDuringADriftAndSettleBack) {
    FreeRideRun city;
    auto& chase = *city.t.runtime.Find("ChaseCamera")->GetComponent<SmoothFollow>();
    const float base = chase._minFov;
    city.Skid(true, 2.5);
    EXPECT_GT(chase._minFov, base + 4.0f);
    city.Skid(false, 4.0);
    EXPECT_FLOAT_EQ(chase._minFov, base);
}

TEST(FreeRideStunts, TheTotalsSurviveLeavingTheCityAndARestart) {
    float driven = 0.0f, drifted = 0.0f;
    std::unique_ptr<PrefsStore> kept;
    {
        FreeRideRun city;
        city.input.KeyDown(Key::Up);
        city.Seconds(2.0);
        city.Skid(true, 1.0);
        city.input.KeyUp(Key::Up);
        city.Skid(false, 1.0);
        driven = city.Metrics().DroveDistance();
        drifted = city.Metrics().DriftDistance();
        ASSERT_GT(driven, 10.0f);
        ASSERT_GT(drifted, 1.0f);
        city.t.runtime.LoadScene("Garage");
        city.Seconds(0.5);
        EXPECT_FLOAT_EQ(city.prefs->GetFloat(Vordane::TravelDistanceKey), driven);
        EXPECT_FLOAT_EQ(city.prefs->GetFloat(Vordane::DriftDistanceKey), drifted);
        kept = PrefsStore::InMemory();
        for (const auto key : {Vordane::TravelDistanceKey, Vordane::DriftDistanceKey, Vordane::JumpDistanceKey})
            kept->SetFloat(key, city.prefs->GetFloat(key));
    }
    // A restart on the same saves goes on from them.
    FreeRideRun again(0, [&](CityRun& c) {
        for (const auto key : {Vordane::TravelDistanceKey, Vordane::DriftDistanceKey}) c.prefs->SetFloat(key, kept->GetFloat(key));
    });
    EXPECT_FLOAT_EQ(again.Metrics().DroveDistance(), driven);
    again.input.KeyDown(Key::Up);
    again.Seconds(1.0);
    EXPECT_GT(again.Metrics().DroveDistance(), driven);
    EXPECT_FLOAT_EQ(again.Metrics().DriftDistance(), drifted);
}

} // namespace
