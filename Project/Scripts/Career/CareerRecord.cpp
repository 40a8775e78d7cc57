#include "Scripts/Career/CareerRecord.h"

#include <algorithm>
#include <cmath>

#include "Saves/SaveKeys.h"
#include "Scripts/Career/CareerProgress.h"
#include "Scripts/Career/LevelCatalogue.h"
#include "Scripts/Services.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane::Game {
namespace {

std::string Key(std::string_view prefix, int index) { return ComposeKey(prefix, index).value_or(std::string(prefix)); }

// A best time means minutes within a day and seconds within a minute; anything else reads as none.
constexpr float MaxMinutes = 24.0f * 60.0f;
constexpr float MaxSeconds = 59.999f;

std::optional<BestTime> ReadBest(const Platform::PrefsStore& store, int index) {
    const std::optional<float> minutes = store.GetFloatChecked(Key(MinutesKey, index), 0.0f, MaxMinutes);
    const std::optional<float> seconds = store.GetFloatChecked(Key(SecondsKey, index), 0.0f, MaxSeconds);
    if (!minutes || !seconds) return std::nullopt;
    return BestTime{*minutes, *seconds};
}

// The stored pair is always one run's: the fastest finish in time. A slower one leaves both keys; a
// damaged pair counts as none.
void KeepBestTime(Platform::PrefsStore& store, int index, double seconds) {
    const int total = int(std::clamp(std::floor(seconds), 0.0, double(MaxMinutes) * 60.0));
    if (const std::optional<BestTime> best = ReadBest(store, index)) {
        const float stored = std::floor(best->minutes) * 60.0f + std::floor(best->seconds);
        if (stored <= float(total)) return;
    }
    store.SetFloat(Key(MinutesKey, index), float(total / 60));
    store.SetFloat(Key(SecondsKey, index), float(total % 60));
}

// Levels done from the first one on, without a gap, up to `limit`.
int CompletedRun(const Platform::PrefsStore& store, int limit) {
    int k = 0;
    while (k < limit && store.HasKey(Key(CompletedKey, k))) ++k;
    return k;
}

} // namespace

void CareerRecord::Ended(const LevelResult& result) const {
    Platform::PrefsStore& store = Prefs(*runtime_);
    if (!result.finished) {
        store.AddSaturating(TotalFailedKey, 1);
        return;
    }
    // The level's record and its reward in one write: a kill at any moment leaves both or neither.
    Platform::PrefsStore::Transaction won(store);
    store.SetInt(Key(CompletedKey, result.index), 1);
    if (result.hits <= 2) store.SetInt(Key(StarKey, result.index), 3 - result.hits);
    if (result.inTime) KeepBestTime(store, result.index, result.seconds);
    store.AddSaturating(TotalPassedKey, 1);
    const int inProgress = CompletedRun(store, ProgressLimit) + 1;
    if (store.GetInt(LevelsInProgressKey, 1) != inProgress) store.SetInt(LevelsInProgressKey, inProgress);
    if (const int reward = result.reward.Total(); reward > 0) {
        if (Menu::Wallet* wallet = Menu::Wallet::Of(*runtime_))
            wallet->AddDollars(reward);
        else
            Platform::Log::Error("career: no wallet; the reward of " + std::to_string(reward) + " dollars is not paid");
    }
    won.Commit();
}

void CareerRecord::CollisionCounted() const { Prefs(*runtime_).AddSaturating(TotalCollisionsKey, 1); }

int CareerRecord::LevelsInProgress() const {
    Platform::PrefsStore& store = Prefs(*runtime_);
    const int inProgress = CompletedRun(store, ProgressLimit) + 1;
    store.SetInt(LevelsInProgressKey, inProgress);
    return inProgress;
}

int CareerRecord::LevelToPlay() const { return Prefs(*runtime_).GetInt(LevelIdKey, 0); }

void CareerRecord::SetLevelToPlay(int index) const { Prefs(*runtime_).SetInt(LevelIdKey, index); }

bool CareerRecord::Advance(int index) const {
    const int next = LevelCatalogue::Of(*runtime_).Next(index);
    if (next < 0) {
        CareerReturn::Of(*runtime_).careerComplete = true;
        Platform::Log::Info("career: level " + std::to_string(index) + " is the last; career complete");
        return false;
    }
    SetLevelToPlay(next);
    return true;
}

std::optional<BestTime> CareerRecord::Best(int index) const { return ReadBest(Prefs(*runtime_), index); }

int CareerRecord::Stars(int index) const { return Prefs(*runtime_).GetIntChecked(Key(StarKey, index), 0, 3).value_or(0); }

} // namespace Vordane::Game
