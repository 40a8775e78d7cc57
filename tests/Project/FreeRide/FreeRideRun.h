#pragma once
// The City scene in free ride with empty streets, with hold of the player's car's stunt parts. The
// watched wheel's skid can be scripted: its SkidMarks is switched off and the flag set frame by frame,
// as the real wheel would set it, so a drift's timing is exact.
#include <string>

#include "Project/CityRun.h"
#include "Scripts/FreeRide/CarBestDrift.h"
#include "Scripts/FreeRide/CarBestJump.h"
#include "Scripts/FreeRide/CarMetrics.h"
#include "Scripts/FreeRide/SkidMarks.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/physics/RigidBody.h"

namespace TestSupport {

struct FreeRideRun : CityRun {
    explicit FreeRideRun(int carIndex = 0, const std::function<void(CityRun&)>& more = {}, double settle = 1.0)
        : CityRun(
              carIndex,
              [more](CityRun& c) {
                  CityRun::EmptyStreets(c);
                  c.prefs->SetString(Vordane::CurrentSceneKey, "City");
                  if (more) more(c);
              },
              settle) {}

    Vordane::CarBestDrift& Drift() { return *Car().GetComponent<Vordane::CarBestDrift>(); }
    Vordane::CarBestJump& Jump() { return *Car().GetComponent<Vordane::CarBestJump>(); }
    Vordane::CarMetrics& Metrics() { return *Car().GetComponent<Vordane::CarMetrics>(); }
    RigidBody& Body() { return *Car().GetComponent<RigidBody>(); }
    int Dollars() { return Vordane::Menu::Wallet::Of(t.runtime)->Dollars(); }

    // Frames of dt with the watched wheel skidding or gripping, for `seconds`.
    void Skid(bool on, double seconds, double dt = Step) {
        Vordane::SkidMarks* wheel = Drift()._skid.Get();
        wheel->SetEnabled(false);
        for (int i = 0; i < int(std::lround(seconds / dt)); ++i) {
            wheel->skiding = on;
            input.NewFrame();
            t.Frame(dt);
        }
    }
    void Run(double seconds, double dt) {
        for (int i = 0; i < int(std::lround(seconds / dt)); ++i) {
            input.NewFrame();
            t.Frame(dt);
        }
    }
};

} // namespace TestSupport
