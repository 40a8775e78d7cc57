#pragma once
// The real City scene, headless, with the services the app installs: a settings store in memory,
// input fed by the test, physics, silent audio, the game's clips and the UI. Frames of 0.02 s.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "Content/City/CityScene.h"
#include "Gameplay/SaveKeys.h"
#include "Scripts/Services.h"
#include "Scripts/Audio/GameClips.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace TestSupport {

using namespace Platform;

struct CityRun {
    static constexpr double Step = 0.02;

    TestSupport::LogCapture quiet;
    TestSupport::TestRuntime t;
    Input input;
    std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
    std::unique_ptr<PhysicsSystem> physics = PhysicsSystem::Install(t.runtime);
    std::unique_ptr<AudioSystem> audio = AudioSystem::Install(t.runtime, AudioBackendKind::Silent);
    std::unique_ptr<AudioClips> clips = Vordane::GameClips::Install(t.runtime);
    std::unique_ptr<Ui::UiSystem> ui;

    // `beforeLoad` runs before the scene's first frame (e.g. to hold a key from the very start);
    // the car then settles for `settle` seconds.
    explicit CityRun(int carIndex, const std::function<void(CityRun&)>& beforeLoad = {}, double settle = 1.0) {
        t.runtime.SetService(prefs.get());
        t.runtime.SetService(&input);
        t.runtime.AddHook(FramePhase::Input, HookPriority::First, [this] { input.Update(t.runtime.GetTime().UnscaledDeltaTime()); });
        ui = Ui::UiSystem::Install(t.runtime);
        prefs->SetInt(Vordane::CarIndexKey, carIndex);
        if (beforeLoad) beforeLoad(*this);
        t.Load(Vordane::BuildCityScene, std::string(Vordane::CitySceneName), 0.02);
        Seconds(settle);
    }
    ~CityRun() {
        t.runtime.Shutdown();
        t.runtime.SetService<Input>(nullptr);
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
