#pragma once
// The real City scene, headless, assembled as the app does it, on a settings store in memory, with
// input fed by the test. Frames of 0.02 s. An error line fails the test unless the test declares it
// (log.ExpectError).
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Assembly/GameAssembly.h"
#include "Content/City/CityScene.h"
#include "Saves/SaveKeys.h"
#include "Scripts/Services.h"
#include "support/InstantProbe.h"
#include "support/SharedClips.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/ads/AdTypes.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TestRuntime.h"

namespace TestSupport {

using namespace Platform;

struct CityRun {
    static constexpr double Step = 0.02;

    TestSupport::LogWatch log;
    TestSupport::TestRuntime t;
    std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
    Vordane::GameAssembly game;
    Input& input;
    PhysicsSystem* physics;

    // `beforeLoad` runs before the scene's first frame (e.g. to hold a key from the very start);
    // the car then settles for `settle` seconds.
    // `ads` and `adOutcomes` are the SDK's settings and what it serves.
    explicit CityRun(int carIndex, const std::function<void(CityRun&)>& beforeLoad = {}, double settle = 1.0,
                     const Ads::AdsSettings& ads = ScriptedAds(), const std::vector<Vordane::ScriptedAd>& adOutcomes = {})
        : game(t.runtime, Settings(*prefs, ads, adOutcomes)), input(game.Input()),
          physics(t.runtime.GetService<PhysicsSystem>()) {
        PreloadGameClips(t.runtime);
        prefs->SetInt(Vordane::CarIndexKey, carIndex);
        if (beforeLoad) beforeLoad(*this);
        t.runtime.LoadScene(std::string(Vordane::CitySceneName));
        t.Frame(Step);
        Seconds(settle);
    }
    // By default scripted ads with nothing scripted: no ad ever shows over a drive.
    static Ads::AdsSettings ScriptedAds() {
        Ads::AdsSettings settings;
        settings.mode = Ads::AdsMode::Scripted;
        return settings;
    }
    static Vordane::GameSettings Settings(PrefsStore& store, const Ads::AdsSettings& ads,
                                          const std::vector<Vordane::ScriptedAd>& adOutcomes) {
        Vordane::GameSettings settings;
        settings.store = &store;
        settings.ads = ads;
        settings.adOutcomes = adOutcomes;
        settings.connectionProbe = [] { return std::make_unique<InstantProbe>(true); };
        settings.preloadClips = false; // PreloadGameClips
        return settings;
    }
    void Seconds(double s) {
        for (int i = 0; i < int(std::lround(s / 0.02)); ++i) {
            input.NewFrame();
            t.Frame(0.02);
        }
    }
    // For runs about the car alone: streets without traffic.
    static void EmptyStreets(CityRun& run) { Vordane::SetTrafficLevel(run.t.runtime, 0.0f); }

    VehicleController2017& Car() { return *PlayerCar::Of(t.runtime).Get(); }
    Transform& CarTransform() { return Car().GetTransform(); }
    Transform& Camera() { return t.runtime.Find("ChaseCamera")->GetTransform(); }
    Transform& Spawn() { return t.runtime.Find("CarSpawn")->GetTransform(); }
};

} // namespace TestSupport
