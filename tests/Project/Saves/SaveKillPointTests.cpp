// A player's session killed after every write it makes, and cut off by a file-size limit: what the
// file keeps is always whole. Money spent means the item is owned, a won level means its reward is
// paid, nothing is paid twice, and progress never goes back.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Content/Garage/RewardScreens.h"
#include "Project/Shell/ShellRun.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Career/LevelCatalogue.h"
#include "Scripts/Data/CarRoster.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Game/Autopilot.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Scripts/Scenes/SceneEvents.h"
#include "Scripts/Services.h"
#include "platform/core/DateTime.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Slider.h"

namespace {

using namespace TestSupport;
using Platform::PrefsStore;
using Vordane::ComposeKey;
namespace fs = std::filesystem;

constexpr int Seed = 20000;                 // dollars before the session
constexpr int Rewards[] = {500, 700};       // the two levels'
constexpr int BoughtCar = 1;

// Two quick untimed levels (the first level's course) with rewards of their own.
std::shared_ptr<const std::vector<Vordane::LevelSpec>> TwoLevels() {
    auto levels = std::make_shared<std::vector<Vordane::LevelSpec>>();
    for (int reward : Rewards) {
        Vordane::LevelSpec level = Vordane::CareerLevels()[0];
        level.timed = false;
        level.reward = reward;
        levels->push_back(level);
    }
    return levels;
}

struct Folder {
    fs::path path;
    explicit Folder(const std::string& name) : path(fs::temp_directory_path() / (name + std::to_string(::getpid()))) {
        fs::remove_all(path);
        PrefsStore::Open(path)->SetInt(Vordane::DollarsKey, Seed);
    }
    ~Folder() { fs::remove_all(path); }
};

bool RunUntil(ShellRun& run, const std::function<bool()>& done, double limit) {
    for (double s = 0; s < limit; s += ShellRun::Step) {
        if (done()) return true;
        run.Frame();
    }
    return done();
}

bool InLevel(ShellRun& run, int index) {
    if (run.SceneName() != "City" || run.Switches().s_isSwitching) return false;
    Platform::GameObject* go = run.Find("LevelsSetup");
    auto* setup = go ? go->GetComponent<Vordane::Game::LevelsSetup>() : nullptr;
    return setup && setup->ActiveIndex() == index;
}

// The session: a car and two engine steps bought in the garage, then two levels won, the second with
// its reward doubled by a video, and back to the garage. Every write it makes goes to `store`; how
// many it committed goes to `writes`. `expectedError`: a part of an error line the run may log.
void PlaySession(std::unique_ptr<PrefsStore> store, std::uint64_t* writes = nullptr, const char* expectedError = nullptr) {
    // Rewarded videos that are watched to the end: each scene's ad service loads one.
    ShellRun run(std::move(store), "Garage", std::vector<Vordane::ScriptedAd>(4, {Platform::Ads::AdFormat::Rewarded, Platform::Ads::AdOutcome::Complete}));
    if (expectedError) run.log.ExpectError(expectedError);
    Vordane::SetTrafficLevel(run.t.runtime, 0.0f);
    Vordane::Game::AutopilotSwitch::Of(run.t.runtime).on = true;
    Vordane::Game::LevelCatalogue::Of(run.t.runtime).Use(TwoLevels());
    ASSERT_TRUE(run.RunUntilScene("Garage"));

    ASSERT_TRUE(run.Click("NextCarButton"));
    ASSERT_TRUE(run.Click("PlayButton"));
    ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
    run.Frame();
    ASSERT_TRUE(run.Click("UpgradeMenuButton"));
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(run.Click("EngineUpgrade"));
        ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
        run.Frame();
    }
    ASSERT_TRUE(run.Click("UpgradeBackButton"));
    // Its look: paint, glass, neon, rims, and a height with camber.
    ASSERT_TRUE(run.Click("CustomizeButton"));
    for (const char* window : {"Paint", "Glass", "Neon", "Rims"}) {
        const std::string name(window);
        ASSERT_TRUE(run.Click(name + "Button"));
        if (name == "Rims")
            ASSERT_TRUE(run.Click("NextRimButton"));
        else
            run.Find(name + "Hue")->GetComponent<Platform::Ui::Slider>()->SetValue(0.6f);
        ASSERT_TRUE(run.Click(name + "BuyButton"));
        ASSERT_TRUE(run.Click(name + "BackButton"));
    }
    ASSERT_TRUE(run.Click("CollapseButton"));
    run.Find("CollapseCamber")->GetComponent<Platform::Ui::Slider>()->SetValue(0.3f);
    ASSERT_TRUE(run.Click("CollapseBuyButton"));
    ASSERT_TRUE(run.Click("ConfirmPurchaseButton"));
    run.Frame();
    ASSERT_TRUE(run.Click("CollapseBackButton"));
    ASSERT_TRUE(run.Click("CustomizeBackButton"));

    run.prefs->SetInt(Vordane::LevelIdKey, 0); // as the levels window's first button stores it
    SceneEvents::SendLoadLevels();
    ASSERT_TRUE(RunUntil(run, [&] { return InLevel(run, 0); }, 30));
    ASSERT_TRUE(RunUntil(run, [&] { return run.Find("RewardPopUp") != nullptr; }, 60));
    ASSERT_TRUE(run.Click("NoThanksButton"));
    run.Seconds(0.2);
    ASSERT_TRUE(run.Click("NextLevelButton"));
    ASSERT_TRUE(RunUntil(run, [&] { return InLevel(run, 1); }, 30));
    ASSERT_TRUE(RunUntil(run, [&] { return run.Find("RewardPopUp") != nullptr; }, 60));
    ASSERT_TRUE(run.Click("DoubleRewardButton"));
    ASSERT_TRUE(RunUntil(run, [&] { return run.Find("CollectButton") != nullptr; }, 20));
    ASSERT_TRUE(run.Click("CollectButton"));
    run.Seconds(0.2);
    ASSERT_TRUE(run.Click("LevelGarageButton"));
    ASSERT_TRUE(run.RunUntilScene("Garage", 30));
    if (writes) *writes = run.prefs->CommittedWrites();
}

struct Saved {
    int dollars = 0;
    int levelsWon = 0;
    int totalPassed = 0;
    int actions = 0; // of the session's that move money: the car, two engine steps, five looks, two levels
};
constexpr int SessionActions = 10;

// What the file holds, checked for whole actions; failures are added to the running test.
Saved CheckWhole(const fs::path& folder, const std::string& when) {
    SCOPED_TRACE(when);
    const std::unique_ptr<PrefsStore> store = PrefsStore::Open(folder);
    Saved saved;
    saved.dollars = store->GetInt(Vordane::DollarsKey, 4500);
    int spent = 0;
    if (store->GetInt(*ComposeKey(Vordane::BoughtCarKey, BoughtCar), 0) != 0) spent += Vordane::CarRoster()[BoughtCar].cost;
    const int engine = store->GetInt(*ComposeKey(Vordane::EngineUpgradeKey, BoughtCar), 0);
    for (int level = 0; level < engine; ++level) spent += Vordane::GameUpgradeTables().StepPrice(level);
    // Each look bought whole with its price: every key of it or none.
    const auto bought = [&](std::initializer_list<std::string_view> keys, std::string_view item) {
        int present = 0;
        for (std::string_view k : keys) present += store->HasKey(*ComposeKey(k, BoughtCar));
        EXPECT_TRUE(present == 0 || present == int(keys.size())) << item << ": " << present << " of its keys";
        if (present == 0) return 0;
        spent += Vordane::GameUpgradeTables().CustomisationPrice(item);
        return 1;
    };
    const int looks = bought({Vordane::HKey, Vordane::SKey, Vordane::VKey}, "paint") +
                      bought({Vordane::WindowHKey, Vordane::WindowSKey, Vordane::WindowVKey, Vordane::GlassKey}, "glass") +
                      bought({Vordane::NHKey, Vordane::NSKey, Vordane::NVKey, Vordane::IsNOnKey}, "neon") +
                      bought({Vordane::WheelKey}, "wheels") + bought({Vordane::CollapseKey, Vordane::CamberKey}, "camber");
    int earned = 0;
    for (int i = 0; i < 2; ++i) {
        if (!store->HasKey(*ComposeKey(Vordane::CompletedKey, i))) continue;
        ++saved.levelsWon;
        // Untimed: the reward and the clean-driving bonus the saved stars stand for.
        earned += Rewards[i] + store->GetInt(*ComposeKey(Vordane::StarKey, i), 0) * 100;
    }
    saved.totalPassed = store->GetInt(Vordane::TotalPassedKey, 0);
    saved.actions = (spent >= Vordane::CarRoster()[BoughtCar].cost ? 1 : 0) + engine + looks + saved.levelsWon;
    EXPECT_EQ(saved.totalPassed, saved.levelsWon) << "a pass counted with its level";
    const int unexplained = saved.dollars - (Seed - spent + earned);
    // The one doubling video pays the second level's reward once more, in a write of its own.
    const bool doubled = saved.levelsWon == 2 && unexplained == Rewards[1];
    EXPECT_TRUE(unexplained == 0 || doubled)
        << saved.dollars << " dollars for " << spent << " spent and " << earned << " earned";
    return saved;
}

TEST(SaveKillPoints, EveryWriteOfASessionLeavesAWholeSave) {
    std::uint64_t writes = 0;
    {
        Folder folder("vordane-session-");
        PlaySession(PrefsStore::Open(folder.path), &writes);
        ASSERT_FALSE(HasFatalFailure());
        const Saved end = CheckWhole(folder.path, "the whole session");
        ASSERT_EQ(end.levelsWon, 2) << "the session ran to its end";
        EXPECT_EQ(end.actions, SessionActions);
    }
    ASSERT_GT(writes, 5u);
    std::printf("[ sweep ] the session commits %llu writes; each is a kill point\n", static_cast<unsigned long long>(writes));
    Saved before;
    for (std::uint64_t n = 0; n <= writes; ++n) {
        Folder folder("vordane-killed-");
        Platform::PrefsOpenOptions options;
        options.killAfterWrites = int(n);
        PlaySession(PrefsStore::Open(folder.path, options));
        ASSERT_FALSE(HasFatalFailure()) << "killed after write " << n;
        const Saved saved = CheckWhole(folder.path, "killed after write " + std::to_string(n));
        EXPECT_GE(saved.levelsWon, before.levelsWon) << "progress never goes back, write " << n;
        EXPECT_GE(saved.totalPassed, before.totalPassed) << n;
        before = saved;
    }
}

// A reward claimed in the garage, the session killed after each of its writes: what the file keeps
// is either the reward paid and marked taken, or neither, so the next run can claim it once.
TEST(SaveKillPoints, EveryWriteOfARewardClaimLeavesItPaidOnceOrStillToClaim) {
    const int special = int(Vordane::CarRoster().size()) - 1;
    const struct {
        const char* what;
        int step;           // of the reward track before the claim
        const char* button; // that claims
    } claims[] = {{"the car reward", 0, "ClaimCarButton"}, {"a day of the streak", 1, "TakeRewardButton"}};
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.what);
        auto prepare = [&](const fs::path& path) {
            const auto store = PrefsStore::Open(path);
            store->SetInt(Vordane::CurrentRewardKey, claim.step);
            store->SetString(Vordane::LastSavedTimeKey, Platform::DateTime{2026, 1, 1, 12, 0, 0, 0}.ToInvariantString());
            store->SetInt(Vordane::LastSavedCountdownKey, 0); // ready
        };
        auto session = [&](std::unique_ptr<PrefsStore> store) {
            ShellRun run(std::move(store), "Garage");
            run.Frame();
            EXPECT_TRUE(run.Click(claim.button));
            run.Frame();
            return run.prefs->CommittedWrites();
        };
        std::uint64_t writes = 0;
        {
            Folder folder("vordane-claim-");
            prepare(folder.path);
            writes = session(PrefsStore::Open(folder.path));
        }
        ASSERT_GT(writes, 0u);
        for (std::uint64_t n = 0; n <= writes; ++n) {
            SCOPED_TRACE("killed after write " + std::to_string(n));
            Folder folder("vordane-claim-killed-");
            prepare(folder.path);
            Platform::PrefsOpenOptions options;
            options.killAfterWrites = int(n);
            session(PrefsStore::Open(folder.path, options));
            ASSERT_FALSE(HasFatalFailure());
            // The next run on what the file kept.
            ShellRun next(PrefsStore::Open(folder.path), "Garage");
            next.Frame();
            const bool claimable = next.Click(claim.button);
            next.Frame();
            const int paid = next.prefs->GetInt(Vordane::DollarsKey, 4500) - Seed;
            const bool carOwned = next.prefs->GetInt(*ComposeKey(Vordane::BoughtCarKey, special), 0) != 0;
            const int step = next.prefs->GetInt(Vordane::CurrentRewardKey, 0);
            EXPECT_FALSE(next.Click(claim.button)) << "never twice";
            if (claim.step == 0) {
                EXPECT_TRUE(carOwned) << "the car, claimed then or now";
                EXPECT_EQ(step, 1);
            } else {
                EXPECT_EQ(paid, Vordane::DailyAmounts[0]) << (claimable ? "claimed in the next run" : "paid before the kill");
                EXPECT_EQ(step, 2);
            }
        }
    }
}

// The file stops growing part-way (a full disk, a quota): the write that does not fit fails whole, the
// session goes on in memory (the store says so), and the file keeps whole actions only.
TEST(SaveKillPoints, AFileSizeLimitMidSessionLeavesAWholeSave) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    bool cutMidSession = false;
    // The session's file grows by about 110 KB (its journal included): limits across that range cut it
    // at different writes.
    for (std::uintmax_t extra = 64 * 1024; extra <= 128 * 1024; extra += 4096) {
        Folder folder("vordane-fsize-");
        const std::uintmax_t start = fs::file_size(folder.path / "settings.db");
        rlimit limit = unlimited;
        limit.rlim_cur = rlim_t(start + extra);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        PlaySession(PrefsStore::Open(folder.path), nullptr, "settings: "); // the store says it stops saving
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        ASSERT_FALSE(HasFatalFailure()) << extra;
        const Saved saved = CheckWhole(folder.path, "file limited to " + std::to_string(start + extra) + " bytes");
        cutMidSession = cutMidSession || (saved.actions > 0 && saved.actions < SessionActions);
    }
    EXPECT_TRUE(cutMidSession) << "no limit fell between two of the session's purchases";
}

} // namespace
