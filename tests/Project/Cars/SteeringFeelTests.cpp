// Keyboard steering through the desktop's default driving, for every car of the roster: a tap at city
// speed moves the car over by about a lane, a hold turns it round a corner, and neither spins it.
#include <gtest/gtest.h>

#include <cmath>

#include "Project/Cars/ProvingGround.h"
#include "Content/Cars/CarModels.h"
#include "Vehicle/DesktopPedals.h"
#include "Vehicle/InputSystem.h"
#include "Vehicle/PlayerCar.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"

namespace {

using namespace Platform;

struct KeyDriving {
    CarsTest::ProvingGround ground;
    Input input;

    explicit KeyDriving(const Vordane::CarSpec& spec) : ground(spec) {
        ground.t.runtime.SetService(&input);
        ground.t.runtime.AddHook(FramePhase::Input, HookPriority::First,
                                 [this] { input.Update(ground.t.runtime.GetTime().UnscaledDeltaTime()); });
        PlayerCar::Of(ground.t.runtime).Set(ground.car);
        GameObject& driving = ground.t.runtime.CreateObject("DrivingInput");
        auto& system = driving.AddComponent<InputSystem>();
        system.controllType = InputType::Mobile;
        driving.AddComponent<DesktopPedals>().input = &system;
        Run(0.1);
    }
    ~KeyDriving() {
        ground.t.runtime.Shutdown();
        ground.t.runtime.SetService<Input>(nullptr);
    }
    void Run(double seconds) {
        for (int i = 0; i < int(std::lround(seconds / ground.Step)); ++i) {
            input.NewFrame();
            ground.Frame();
        }
    }
    void Hold(Key key, double seconds) {
        input.KeyDown(key);
        Run(seconds);
        input.KeyUp(key);
    }
    float Kmh() const { return ground.car->CurrentSpeed(); }
    float Heading() const { return ground.car->GetTransform().EulerAngles().y; }
    // Up held until the speed, then let go.
    void ReachSpeed(float kmh) {
        input.KeyDown(Key::Up);
        for (int i = 0; i < 1000 && Kmh() < kmh; ++i) Run(ground.Step);
        input.KeyUp(Key::Up);
    }
};

TEST(SteeringFeel, ATapChangesLaneAndAHoldTurnsACornerInEveryCar) {
    struct Tap {
        float kmh;
        double seconds;
        float minDegrees, maxDegrees; // heading change 1.5 s after the tap
    };
    const Tap taps[] = {
        {40.0f, 0.25, 3.0f, 15.0f}, // a quick tap at city speed: over by a lane
        {22.0f, 0.6, 6.0f, 25.0f},  // a longer one, slower: a wider move, still not onto the kerb
    };
    for (const Vordane::CarRosterEntry& entry : Vordane::CarRoster()) {
        const Vordane::CarSpec spec = Vordane::RosterCarSpec(entry);
        SCOPED_TRACE(spec.name);
        for (const Tap& tap : taps) {
            KeyDriving d(spec);
            d.ReachSpeed(tap.kmh);
            const float before = d.Heading();
            d.Hold(Key::Left, tap.seconds);
            d.Run(1.5);
            const float turned = std::fabs(Math::DeltaAngle(before, d.Heading()));
            EXPECT_GT(turned, tap.minDegrees) << tap.seconds << " s tap at " << tap.kmh << " km/h";
            EXPECT_LT(turned, tap.maxDegrees) << tap.seconds << " s tap at " << tap.kmh << " km/h";
        }
        KeyDriving d(spec);
        d.ReachSpeed(25.0f);
        const float before = d.Heading();
        d.input.KeyDown(Key::Up);
        d.Hold(Key::Right, 3.0);
        d.input.KeyUp(Key::Up);
        EXPECT_GT(std::fabs(Math::DeltaAngle(before, d.Heading())), 80.0f) << "a held key turns a street corner";
        EXPECT_GT(d.Kmh(), 8.0f) << "without spinning out or stopping";
    }
}

} // namespace
