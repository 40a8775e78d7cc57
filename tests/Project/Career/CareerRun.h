#pragma once
// The real City scene headless in the levels mode, on a chosen level, with handles on the level's
// judge, chain and screen. Traffic is off unless asked for, so a run is the same every time.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Content/Levels/CareerLevels.h"
#include "Career/CheckpointManager.h"
#include "Career/ParkingManager.h"
#include "Project/CityRun.h"
#include "Scripts/Career/LevelCatalogue.h"
#include "Scripts/Game/Autopilot.h"
#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelCountdown.h"
#include "Scripts/Game/LevelsSetup.h"
#include "platform/ui/Label.h"

namespace TestSupport {

struct CareerOptions {
    int level = 0;
    std::optional<int> levelId; // stored "LevelID"; unset = fresh install (none stored)
    bool traffic = false;
    bool autopilot = false;
    std::shared_ptr<const std::vector<Vordane::LevelSpec>> levels; // in place of the levels file
    std::function<void(CityRun&)> before;
    Platform::Ads::AdsSettings ads = CityRun::ScriptedAds();
    std::vector<Vordane::ScriptedAd> adOutcomes;
};

struct CareerRun : CityRun {
    explicit CareerRun(const CareerOptions& options, double settle = 0.02)
        : CityRun(0, [options](CityRun& run) {
              run.prefs->SetString(Vordane::CurrentSceneKey, "Levels");
              if (options.levelId) run.prefs->SetInt(Vordane::LevelIdKey, *options.levelId);
              if (!options.traffic) EmptyStreets(run);
              if (options.levels) Vordane::Game::LevelCatalogue::Of(run.t.runtime).Use(options.levels);
              Vordane::Game::AutopilotSwitch::Of(run.t.runtime).on = options.autopilot;
              if (options.before) options.before(run);
          }, settle, options.ads, options.adOutcomes) {}

    Vordane::Game::LevelsSetup& Setup() { return *t.runtime.Find("LevelsSetup")->GetComponent<Vordane::Game::LevelsSetup>(); }
    Vordane::Game::Level* ActiveLevel() { return Setup().ActiveLevel(); }
    ParkingManager* Judge() { return ActiveLevel() ? ActiveLevel()->Judge() : nullptr; }
    CheckpointManager& Chain() { return *ActiveLevel()->Chain(); }
    std::string Text(const char* name) {
        GameObject* go = t.runtime.Find(name);
        const auto* label = go ? go->GetComponent<Ui::Label>() : nullptr;
        return label ? std::string(label->Text()) : std::string("<none>");
    }
    bool Active(const char* name) {
        GameObject* go = t.runtime.Find(name);
        return go && go->ActiveInHierarchy();
    }
    // Runs until `done` or `limit` seconds; true when done.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < int(limit / Step); ++i) {
            if (done()) return true;
            Seconds(Step);
        }
        return done();
    }
    bool Started() { return Judge() && Judge()->LevelStarted(); }
    // Presses and lets go of a key a frame later, then runs 0.1 s (pop-ups open and close).
    void Tap(Key key) {
        input.NewFrame();
        input.KeyDown(key);
        t.Frame(Step);
        input.NewFrame();
        input.KeyUp(key);
        t.Frame(Step);
        Seconds(0.1);
    }
};

} // namespace TestSupport
