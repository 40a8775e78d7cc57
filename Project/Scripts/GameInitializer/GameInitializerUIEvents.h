#pragma once
// The boot screen's hub: the connection check's answer, heard by the retry pop-up (and whatever else
// waits on being online). A raise with no listener is lost.
#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"

namespace Vordane {

class GameInitializerUIEvents {
public:
    static inline Platform::Event<> OnNoConnection;
    static inline Platform::Event<> OnHasConnection;

    static void SendNoConnection() { OnNoConnection.Raise(); }
    static void SendHasConnection() { OnHasConnection.Raise(); }

    static size_t ListenerCount() { return Platform::CountListeners(OnNoConnection, OnHasConnection); }
    static void Reset() { Platform::ClearListeners(OnNoConnection, OnHasConnection); }
    static inline const Platform::HubRegistration registration{"GameInitializerUIEvents", &ListenerCount, &Reset};
};

} // namespace Vordane
