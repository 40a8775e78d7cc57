#include "Scripts/Career/CareerRecord.h"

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

void Add(Platform::PrefsStore& store, std::string_view key, int amount) { store.SetInt(key, store.GetInt(key) + amount); }

// The stored pair is always one run's: the fastest finish in time. A slower one leaves both keys.
void KeepBestTime(Platform::PrefsStore& store, int index, double seconds) {
    const int total = int(std::floor(seconds));
    const std::string minutesKey = Key(MinutesKey, index), secondsKey = Key(SecondsKey, index);
    if (store.HasKey(minutesKey) && store.HasKey(secondsKey)) {
        const float stored = std::floor(store.GetFloat(minutesKey)) * 60.0f + std::floor(store.GetFloat(secondsKey));
        if (stored <= float(total)) return;
    }
    store.SetFloat(minutesKey, float(total / 60));
    store.SetFloat(secondsKey, float(total % 60));
}

} // namespace

void CareerRecord::Ended(const LevelResult& result) const {
    Platform::PrefsStore& store = Prefs(*runtime_);
    if (!result.finished) {
        Add(store, TotalFailedKey, 1);
        return;
    }
    store.SetInt(Key(CompletedKey, result.index), 1);
    if (result.hits <= 2) store.SetInt(Key(StarKey, result.index), 3 - result.hits);
    if (result.inTime) KeepBestTime(store, result.index, result.seconds);
    Add(store, TotalPassedKey, 1);
    const int reward = result.reward.Total();
    if (reward <= 0) return;
    if (Menu::Wallet* wallet = Menu::Wallet::Of(*runtime_))
        wallet->AddDollars(reward);
    else
        Platform::Log::Error("career: no wallet; the reward of " + std::to_string(reward) + " dollars is not paid");
}

void CareerRecord::CollisionCounted() const { Add(Prefs(*runtime_), TotalCollisionsKey, 1); }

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

BestTime CareerRecord::Best(int index) const {
    const Platform::PrefsStore& store = Prefs(*runtime_);
    return {store.GetFloat(Key(MinutesKey, index)), store.GetFloat(Key(SecondsKey, index))};
}

} // namespace Vordane::Game
