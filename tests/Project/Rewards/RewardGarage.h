#pragma once
// The real Garage scene through the shell, with a scene to step out to so that the test can set the
// store and the wall clock between two garage entries (each entry and each exit run as the game runs
// them: what the garage saves on leaving is saved). The manual wall clock starts at 2026-01-01 12:00.
#include <string>
#include <vector>

#include "Project/Shell/ShellRun.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Rewards/DailyReward.h"
#include "Scripts/Rewards/RewardCountdown.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace TestSupport {

struct RewardGarage : ShellRun {
    static constexpr int Day = 24 * 3600;
    inline static const Platform::DateTime Noon{2026, 1, 1, 12, 0, 0, 0};

    explicit RewardGarage(Platform::Ads::AdsSettings ads = ScriptedAds()) : ShellRun(ads, "Garage") { Begin(); }
    // With what the scripted SDK serves from the start (it loads as it initialises).
    explicit RewardGarage(std::vector<Vordane::ScriptedAd> served)
        : ShellRun(Platform::PrefsStore::InMemory(), "Garage", std::move(served)) {
        Begin();
    }
    void Begin() {
        t.runtime.RegisterScene("Away", [](Platform::Scene&) {});
        Frame();
    }
    void Leave() {
        t.runtime.LoadScene("Away");
        Frame();
    }
    void Enter() {
        t.runtime.LoadScene("Garage");
        Frame();
        Frame();
    }
    // Out of the garage, the store changed, and in again.
    template <class Change>
    void Reenter(Change change) {
        Leave();
        change(*prefs);
        Enter();
    }
    // The count-down as a previous run left it: `seconds` left at `savedAt`.
    void SaveCountdown(int seconds, const Platform::DateTime& savedAt = Noon) {
        prefs->SetString(Vordane::LastSavedTimeKey, savedAt.ToInvariantString());
        prefs->SetInt(Vordane::LastSavedCountdownKey, seconds);
    }

    template <class T>
    T& One() { return *t.runtime.FindFirst<T>(); }
    Vordane::Menu::DailyReward::RewardCountdown& Countdown() { return One<Vordane::Menu::DailyReward::RewardCountdown>(); }
    Vordane::Menu::DailyReward::DailyReward& Streak() { return One<Vordane::Menu::DailyReward::DailyReward>(); }
    bool Shown(const std::string& name) const {
        Platform::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    bool Clickable(const std::string& name) const {
        Platform::GameObject* go = Find(name);
        auto* button = go ? go->GetComponent<Platform::Ui::Button>() : nullptr;
        return button && button->IsClickable();
    }
    std::string Text(const std::string& name) const {
        Platform::GameObject* go = Find(name);
        auto* label = go ? go->GetComponentInChildren<Platform::Ui::Label>(true) : nullptr;
        return label ? std::string(label->Text()) : std::string("<none>");
    }
    int Int(std::string_view key, int absent = -1) const { return prefs->GetInt(key, absent); }
    int Dollars() const { return prefs->GetInt(Vordane::DollarsKey, 4500); }
    int Logged(Platform::LogLevel level, std::string_view text) const {
        int n = 0;
        for (const auto& [l, line] : log.lines) n += l == level && line.find(text) != std::string::npos;
        return n;
    }
    // Runs until `done`, at most `limit` seconds.
    template <class Done>
    bool RunUntil(Done done, double limit) {
        for (double s = 0; s < limit; s += Step) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
};

} // namespace TestSupport
