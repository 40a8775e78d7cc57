/*
 * Four static events that need no instance: a button's script calls a Send method, which raises
 * the matching event for whichever pop-ups have connected. The listener lists are shared by the
 * whole process, so a listener stays on them until it disconnects or Reset clears them.
 */
#pragma once
// The in-level menu buttons, for the pop-ups that must not hold references to them: pause (leave)
// and restart, each with its cancel.
#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"

namespace Vordane {

class GameUIEvents {
public:
    static inline Platform::Event<> OnLeaveButtonClicked;
    static inline Platform::Event<> OnCancelLeaveButtonClicked;
    static inline Platform::Event<> OnRestartButtonClicked;
    static inline Platform::Event<> OnCancelRestartButtonClicked;

    static void SendLeaveButtonClicked() { OnLeaveButtonClicked.Raise(); }
    static void SendCancelLeaveButtonClicked() { OnCancelLeaveButtonClicked.Raise(); }
    static void SendRestartButtonClicked() { OnRestartButtonClicked.Raise(); }
    static void SendCancelRestartButtonClicked() { OnCancelRestartButtonClicked.Raise(); }

    static size_t ListenerCount() {
        return Platform::CountListeners(OnLeaveButtonClicked, OnCancelLeaveButtonClicked, OnRestartButtonClicked,
                                        OnCancelRestartButtonClicked);
    }
    static void Reset() {
        Platform::ClearListeners(OnLeaveButtonClicked, OnCancelLeaveButtonClicked, OnRestartButtonClicked,
                                 OnCancelRestartButtonClicked);
    }
    // Gives the hub the two functions under this name. A new event has to be added to both
    // ListenerCount and Reset, or it is neither counted nor cleared.
    static inline const Platform::HubRegistration registration{"GameUIEvents", &ListenerCount, &Reset};
};

} // namespace Vordane
