#pragma once
// Tells every car model in the garage which customisation window has just opened (true) or closed
// (false), so each car's appearance loader can follow that window's previews and go back to the saved
// look when it closes. Every change event of a window carries the shown car's index, so only that car
// changes.
#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"

namespace Vordane::Menu {

class TuningWindowsEvents {
public:
    static inline Platform::Event<bool> OnColorWindowActivated;
    static inline Platform::Event<bool> OnRimsWindowActivated;
    static inline Platform::Event<bool> OnGlassWindowActivated;
    static inline Platform::Event<bool> OnCollapseWindowActivated;
    static inline Platform::Event<bool> OnNeonWindowActivated;

    static void SendOnColorWindowActivated(bool isActivated) { OnColorWindowActivated.Raise(isActivated); }
    static void SendOnRimsWindowActivated(bool isActivated) { OnRimsWindowActivated.Raise(isActivated); }
    static void SendOnGlassWindowActivated(bool isActivated) { OnGlassWindowActivated.Raise(isActivated); }
    static void SendOnCollapseWindowActivated(bool isActivated) { OnCollapseWindowActivated.Raise(isActivated); }
    static void SendOnNeonWindowActivated(bool isActivated) { OnNeonWindowActivated.Raise(isActivated); }

    static size_t ListenerCount() {
        return Platform::CountListeners(OnColorWindowActivated, OnRimsWindowActivated, OnGlassWindowActivated,
                                        OnCollapseWindowActivated, OnNeonWindowActivated);
    }
    static void Reset() {
        Platform::ClearListeners(OnColorWindowActivated, OnRimsWindowActivated, OnGlassWindowActivated,
                                 OnCollapseWindowActivated, OnNeonWindowActivated);
    }
    static inline const Platform::HubRegistration registration{"TuningWindowsEvents", &ListenerCount, &Reset};
};

} // namespace Vordane::Menu
