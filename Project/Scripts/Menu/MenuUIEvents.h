/*
 * Holds one static event per garage message, with a Send function for each that raises it;
 * listeners connect to the events directly. Because the events are static, they outlive the
 * objects that listen, so a listener has to drop its connections when it is destroyed. Two bulk
 * functions count and clear the listeners of all the events, and a registration object hands both
 * to the platform's hub registry.
 */
#pragma once
// The garage's hub: the roster, the purchase dialogs, the race-type and levels windows, the free-reward
// pop-ups, the garage camera and the rate prompt talk through it and hold no references to one
// another. Two raises do more than raise: opening and closing the race-type window also moves the
// camera (to Race, back to Main), so the camera follows even when nothing listens to the window.
#include <functional>
#include <string>

#include "Scripts/CarData.h"
#include "Scripts/Menu/CamerasEnum.h"
#include "Scripts/Menu/CarEntity.h"
#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"

namespace Vordane::Menu {

// A forward declaration is enough, since the hub only passes the selection on by reference.
class CarSelection;

// A new event needs its declaration, its Send function and an entry in both ListenerCount and
// Reset; the compiler does not notice a missing entry.
class MenuUIEvents {
public:
    using ConfirmationCallback = std::function<void(bool)>;

    static inline Platform::Event<int> OnStarChanged;
    // Listeners get the sender's own object, not a copy, and may change it.
    static inline Platform::Event<CarSelection&> CarsInitialized;
    static inline Platform::Event<> OnCancelMoneyDeficientButtonClicked;
    static inline Platform::Event<int> OnAdCostSend;
    static inline Platform::Event<> OnCancelFreeRewardButtonClicked;
    static inline Platform::Event<> OnFreeRewardFinished;
    static inline Platform::Event<> OnFreeRewardButtonClicked;
    // Carries the price, the vip flag and a callback that takes the answer, so the asker needs no
    // answer event of its own. The callback is passed on unchecked, and calling an empty
    // std::function throws.
    static inline Platform::Event<int, bool, ConfirmationCallback> OnPurchaseConfirmation;
    static inline Platform::Event<> OnConfirmButtonClicked;
    static inline Platform::Event<> OnCancelPurchaseButtonClicked;
    static inline Platform::Event<> OnTypeOfRaceButtonClicked;
    static inline Platform::Event<> OnCancelTypeOfRaceButtonClicked;
    static inline Platform::Event<> OnLevelsWindowButtonClicked;
    static inline Platform::Event<> OnCancelLevelsWindowButtonClicked;
    // The text belongs to the sender; a listener that needs it after the raise has to copy it.
    static inline Platform::Event<const std::string&> OnGetLevelsInProgress;
    static inline Platform::Event<CamerasEnum> OnCameraMove;
    // Lock and unlock are independent events: sending the lock with false does not raise
    // OnCameraUnlockedToMove, so a listener that cares about both has to connect to both.
    static inline Platform::Event<bool> OnCameraLockedToMove;
    static inline Platform::Event<> OnCameraUnlockedToMove;
    // Exactly one of this pair should follow a choice of car, because the play button keeps the
    // behaviour of whichever came last.
    static inline Platform::Event<const CarEntity&> ChoseLockedCar;
    static inline Platform::Event<const CarEntity&> ChoseUnlockedCar;
    // The begin and end events below are plain signals; the hub keeps no record of an open choice,
    // so matching each begin with an end is up to the senders.
    static inline Platform::Event<> OnChoosingSpecialCar;
    static inline Platform::Event<> OnEndChoosingSpecialCar;
    static inline Platform::Event<> OnChoosingCar;
    static inline Platform::Event<> OnEndChoosingCar;
    // Carries the car's data, while the two Chose events carry the CarEntity; the hub does not
    // raise one from the other.
    static inline Platform::Event<const CarData&> OnSwitchingCar;

    static void SendStarChanged(int value) { OnStarChanged.Raise(value); }
    static void SendCarsInitialized(CarSelection& carSelection) { CarsInitialized.Raise(carSelection); }
    static void SendCancelMoneyDeficientButtonClicked() { OnCancelMoneyDeficientButtonClicked.Raise(); }
    static void SendAdCost(int cost) { OnAdCostSend.Raise(cost); }
    static void SendCancelFreeRewardButtonClicked() { OnCancelFreeRewardButtonClicked.Raise(); }
    static void SendFreeRewardFinished() { OnFreeRewardFinished.Raise(); }
    static void SendOnFreeRewardButtonClicked() { OnFreeRewardButtonClicked.Raise(); }
    static void SendPurchaseConfirmation(int price, bool vip, ConfirmationCallback callback) {
        OnPurchaseConfirmation.Raise(price, vip, callback);
    }
    static void SendConfirmButtonClicked() { OnConfirmButtonClicked.Raise(); }
    static void SendCancelPurchaseButtonClicked() { OnCancelPurchaseButtonClicked.Raise(); }
    // The window event goes first, so its listeners, such as the play button and the bottom bar,
    // have been told before the camera is sent to Race. Raising OnTypeOfRaceButtonClicked directly
    // would leave the camera where it is.
    static void SendTypeOfRaceButtonClicked() {
        OnTypeOfRaceButtonClicked.Raise();
        SendCameraMove(CamerasEnum::Race);
    }
    // Mirrors the opening: the listeners are told first, then the camera goes back to Main.
    static void SendCancelTypeOfRaceButtonClicked() {
        OnCancelTypeOfRaceButtonClicked.Raise();
        SendCameraMove(CamerasEnum::Main);
    }
    static void SendLevelsWindowButtonClicked() { OnLevelsWindowButtonClicked.Raise(); }
    static void SendCancelLevelsWindowButtonClicked() { OnCancelLevelsWindowButtonClicked.Raise(); }
    static void SendCareerProgress(const std::string& levelsInProgress) { OnGetLevelsInProgress.Raise(levelsInProgress); }
    static void SendCameraMove(CamerasEnum camera) { OnCameraMove.Raise(camera); }
    static void SendCameraLockedToMove(bool isLocked) { OnCameraLockedToMove.Raise(isLocked); }
    static void SendCameraUnlockedToMove() { OnCameraUnlockedToMove.Raise(); }
    static void SendChoseLockedCar(const CarEntity& car) { ChoseLockedCar.Raise(car); }
    static void SendChoseUnlockedCar(const CarEntity& car) { ChoseUnlockedCar.Raise(car); }
    static void SendOnChoosingSpecialCar() { OnChoosingSpecialCar.Raise(); }
    static void SendOnEndChoosingSpecialCar() { OnEndChoosingSpecialCar.Raise(); }
    static void SendOnChoosingCar() { OnChoosingCar.Raise(); }
    static void SendOnEndChoosingCar() { OnEndChoosingCar.Raise(); }
    static void SendOnSwitchingCar(const CarData& data) { OnSwitchingCar.Raise(data); }

    // Has to name every event declared above, or listeners left on a missing one would not show in
    // the count.
    static size_t ListenerCount() {
        return Platform::CountListeners(
            OnStarChanged, CarsInitialized, OnCancelMoneyDeficientButtonClicked, OnAdCostSend,
            OnCancelFreeRewardButtonClicked, OnFreeRewardFinished, OnFreeRewardButtonClicked, OnPurchaseConfirmation,
            OnConfirmButtonClicked, OnCancelPurchaseButtonClicked, OnTypeOfRaceButtonClicked,
            OnCancelTypeOfRaceButtonClicked, OnLevelsWindowButtonClicked, OnCancelLevelsWindowButtonClicked,
            OnGetLevelsInProgress, OnCameraMove, OnCameraLockedToMove, OnCameraUnlockedToMove, ChoseLockedCar,
            ChoseUnlockedCar, OnChoosingSpecialCar, OnEndChoosingSpecialCar, OnChoosingCar, OnEndChoosingCar,
            OnSwitchingCar);
    }
    // Takes the same list as ListenerCount. An object that stays alive through a reset hears
    // nothing more until it connects again, and an event left out here would keep its old
    // listeners.
    static void Reset() {
        Platform::ClearListeners(
            OnStarChanged, CarsInitialized, OnCancelMoneyDeficientButtonClicked, OnAdCostSend,
            OnCancelFreeRewardButtonClicked, OnFreeRewardFinished, OnFreeRewardButtonClicked, OnPurchaseConfirmation,
            OnConfirmButtonClicked, OnCancelPurchaseButtonClicked, OnTypeOfRaceButtonClicked,
            OnCancelTypeOfRaceButtonClicked, OnLevelsWindowButtonClicked, OnCancelLevelsWindowButtonClicked,
            OnGetLevelsInProgress, OnCameraMove, OnCameraLockedToMove, OnCameraUnlockedToMove, ChoseLockedCar,
            ChoseUnlockedCar, OnChoosingSpecialCar, OnEndChoosingSpecialCar, OnChoosingCar, OnEndChoosingCar,
            OnSwitchingCar);
    }
    // Built during static initialisation, so no explicit call is needed to register the hub; being
    // inline, it is one object however many files include this header.
    static inline const Platform::HubRegistration registration{"MenuUIEvents", &ListenerCount, &Reset};
};

} // namespace Vordane::Menu
