#pragma once
// The garage's main screen: the bottom bar and the play button. For a bought car the play button
// plays (opens the race-type window); for a car not bought it is the unlock button, with a lock mark
// on it, and its click goes to the car purchase, whose success subscription lives only while such a
// car is shown. Bar and button hide while the race-type window is open and come back when it closes.
#include "Scripts/Menu/CarEntity.h"
#include "Scripts/UI/PopUp.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/WiredEvent.h"

namespace Platform::Ui {
class Button;
}

namespace Vordane::Menu {

class BuyCarButton;

class PlayButton : public PopUp {
public:
    Platform::WiredEvent<> _play;
    Platform::WiredEvent<> _unlockCar;
    Platform::Ref<Platform::GameObject> _lockedButton; // the lock mark shown for a car not bought

    void SetLockedBehaviour(const CarEntity& carEntity);
    void SetUnlockedBehaviour(const CarEntity& carEntity);
    void Play() { _play.Invoke(); }
    void UnlockCar() { _unlockCar.Invoke(); }
    void ShowTypeOfRace();
    void Activate() { EnablePopUp(); }
    void Disable() { DisablePopUp(); }
    bool IsLockedBehaviour() const { return _locked; }

    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    void OnClicked();

    Platform::Ref<BuyCarButton> _buyCarButton;
    Platform::Ref<Platform::Ui::Button> _button;
    bool _locked = false;
    Platform::ConnectionSet _subscriptions;
};

class Downbar : public PopUp {
public:
    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Menu
