/*
 * The tests pin down how saved values are named and stored, so that a change which would strand
 * existing saves fails here. ComposeKey turns a prefix and an index into a key such as
 * "Completed0", and the helpers for booleans and colours read and write under those keys in a
 * PrefsStore. The tests write through one side, helper or store, and read back through the other,
 * so the stored form itself is checked and not just a round trip. The fixture counts logged
 * errors, since a refused index must also be reported.
 */
#include "Saves/SaveKeys.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Vordane;
using Platform::PrefsStore;

// Googletest builds a new fixture object for each test, so the error count starts at zero and the
// in-memory store starts without values left by another test.
class SaveKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetStderrEnabled(false);
        // The comparison yields a bool, so the count rises by one for an Error and by nothing for
        // other levels.
        Platform::Log::SetSink(
            [this](Platform::LogLevel level, std::string_view) { errors_ += level == Platform::LogLevel::Error; });
    }
    void TearDown() override {
        // The sink captured this fixture's address, so it has to go before the fixture is
        // destroyed; a later log message would otherwise write into a dead object.
        Platform::Log::SetSink(nullptr);
        Platform::Log::SetStderrEnabled(true);
    }

    int errors_ = 0;
    std::unique_ptr<PrefsStore> store_ = PrefsStore::InMemory();
};

TEST_F(SaveKeysTest, ComposeKeyAppendsThePlainDecimalIndex) {
    struct Case {
        std::string_view prefix;
        int index;
        const char* key;
    };
    // The cases run from index 0 to the largest 32-bit int, so neither padding nor a dropped zero
    // nor a cut-off digit would pass.
    const Case cases[] = {
        {CompletedKey, 0, "Completed0"},
        {MinutesKey, 12, "Minutes12"},
        {HKey, 7, "H7"},
        {DWindowVKey, 100, "DWindowV100"},
        {BoughtCarKey, 2147483647, "BoughtCar2147483647"},
    };
    for (const Case& c : cases) EXPECT_EQ(ComposeKey(c.prefix, c.index), c.key);
    EXPECT_EQ(errors_, 0);
}

TEST_F(SaveKeysTest, ANegativeIndexIsLoggedAndRefusedNeverIndexZero) {
    EXPECT_EQ(ComposeKey(StarKey, -3), std::nullopt);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(ComposeKey(BoughtCarKey, -2147483647 - 1), std::nullopt);
    EXPECT_EQ(errors_, 2);
}

// The key texts are the save format: a changed text silently loses every player's value.
TEST_F(SaveKeysTest, KeyTextsAreTheSavedOnesAndAllDiffer) {
    const std::pair<std::string_view, const char*> keys[] = {
        {LevelIdKey, "LevelID"},
        {CurrentSceneKey, "CurrentScene"},
        {FirstOnlineKey, "FirstOnline"},
        {TotalPassedKey, "TotalPassed"},
        {TotalCollisionsKey, "TotalCollisions"},
        {TotalFailedKey, "TotalFailed"},
        {LevelsInProgressKey, "LevelsInProgress"},
        {CompletedKey, "Completed"},
        {MinutesKey, "Minutes"},
        {SecondsKey, "Seconds"},
        {StarKey, "Star"},
        {ControlTypeKey, "ControlType"},
        {SoundVolumeKey, "SoundVolume"},
        {EngineVolumeKey, "EngineVolume"},
        {EffectsVolumeKey, "EffectsVolume"},
        {ControlsKey, "Controls"},
        {TrafficKey, "Traffic"},
        {CarIndexKey, "CarIndex"},
        {CurrentUpgradeKey, "CurrentUpgrade"},
        {BoughtCarKey, "BoughtCar"},
        {HKey, "H"},
        {SKey, "S"},
        {VKey, "V"},
        {DHKey, "DH"},
        {DSKey, "DS"},
        {DVKey, "DV"},
        {WindowHKey, "WindowH"},
        {WindowSKey, "WindowS"},
        {WindowVKey, "WindowV"},
        {DWindowHKey, "DWindowH"},
        {DWindowSKey, "DWindowS"},
        {DWindowVKey, "DWindowV"},
        {GlassKey, "Glass"},
        {NHKey, "NH"},
        {NSKey, "NS"},
        {NVKey, "NV"},
        {DNHKey, "DNH"},
        {DNSKey, "DNS"},
        {DNVKey, "DNV"},
        {IsNOnKey, "IsNOn"},
        {DIsNOnKey, "DIsNOn"},
        {WheelKey, "Wheel"},
        {CollapseKey, "Collapse"},
        {CamberKey, "Camber"},
        {BestDriftKey, "BestDrift"},
        {BestJumpKey, "BestJump"},
        {TravelDistanceKey, "travelDistance"},
        {JumpDistanceKey, "jumpDistance"},
        {DriftDistanceKey, "driftDistance"},
        {DollarsKey, "Dollars"},
        {CoinsKey, "Coins"},
        {DailyRewardStreakKey, "DailyRewardStreak"},
        {CurrentRewardKey, "CurrentReward"},
        {LastSavedTimeKey, "LastSavedTime"},
        {LastSavedCountdownKey, "LastSavedCountdown"},
        {OfferTakenKey, "OfferTaken"},
        {OfferEnterKey, "OfferEnter"},
        {IsFirstLaunchKey, "IsFirstLaunch"},
        {IsRatedKey, "IsRated"},
        {GarageReturnsKey, "GarageReturns"},
        {DemoClicksKey, "DemoClicks"},
        {EngineUpgradeKey, "Engine"},
        {SpeedUpgradeKey, "Speed"},
        {BrakeUpgradeKey, "Brake"},
    };
    std::set<std::string_view> seen;
    // Each constant is compared with its literal text, then inserted in the set; insert reports
    // false for a text already there, which would mean two settings overwriting each other.
    for (const auto& [key, text] : keys) {
        EXPECT_EQ(key, text);
        EXPECT_TRUE(seen.insert(key).second) << key << " twice";
    }
}

TEST_F(SaveKeysTest, BooleansAreOneOrZeroAndAnyNonZeroIsTrue) {
    // Nothing is stored yet, so these two reads show the fallbacks: false when none is given,
    // otherwise the caller's.
    EXPECT_FALSE(GetBool(*store_, OfferTakenKey));
    EXPECT_TRUE(GetBool(*store_, OfferEnterKey, true));

    SetBool(*store_, OfferTakenKey, true);
    SetBool(*store_, OfferEnterKey, false);
    EXPECT_EQ(store_->GetInt(OfferTakenKey), 1);
    // The fallback 5 tells a stored 0 from a missing value, which would read as 5.
    EXPECT_EQ(store_->GetInt(OfferEnterKey, 5), 0);
    EXPECT_FALSE(GetBool(*store_, OfferEnterKey, true));

    store_->SetInt(FirstOnlineKey, -2);
    EXPECT_TRUE(GetBool(*store_, FirstOnlineKey));
}

TEST_F(SaveKeysTest, ColoursAreThreeFloatsEachWithItsOwnFallback) {
    // ComposeKey returns an optional; the dereference is valid because index 2 is not negative.
    const std::string h = *ComposeKey(WindowHKey, 2), s = *ComposeKey(WindowSKey, 2), v = *ComposeKey(WindowVKey, 2);
    SetHsv(*store_, h, s, v, {0.1f, 0.2f, 0.3f});
    EXPECT_EQ(store_->GetFloat("WindowH2"), 0.1f);
    EXPECT_EQ(store_->GetFloat("WindowS2"), 0.2f);
    EXPECT_EQ(store_->GetFloat("WindowV2"), 0.3f);

    // With only the middle value gone, s falls back to 0.8 while h and v keep their stored 0.1 and
    // 0.3, so one missing part does not discard the whole colour.
    store_->DeleteKey(s);
    const Hsv read = GetHsv(*store_, h, s, v, {0.7f, 0.8f, 0.9f});
    EXPECT_EQ(read.h, 0.1f);
    EXPECT_EQ(read.s, 0.8f);
    EXPECT_EQ(read.v, 0.3f);
}

} // namespace
