#pragma once
// The analytics hub: buttons and gameplay raise what happened, the scene's analytics session
// (FlurryInitializator) reports it. A raise with no session listening is dropped.
#include "Scripts/Analytics/AnalyticsEventTypes.h"
#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"

namespace Vordane::Analytics {

class AnalyticsEvents {
public:
    static inline Platform::Event<SingleEventButtons> OnSingleEventButtonClicked;
    static inline Platform::Event<int, MultipleEventButtons> OnMultipleEventButtonClicked; // level id, button
    static inline Platform::Event<int, int, MultipleGameplayEvents> CheckpointPassed;   // level id, checkpoint index

    static void SendSingleEventButtonClicked(SingleEventButtons button) {
        if (OnSingleEventButtonClicked.Count() > 0) OnSingleEventButtonClicked.Raise(button);
    }
    static void SendMultipleEventButtonClicked(int levelId, MultipleEventButtons button) {
        if (OnMultipleEventButtonClicked.Count() > 0) OnMultipleEventButtonClicked.Raise(levelId, button);
    }
    static void SendCheckpointPassed(int levelId, int index, MultipleGameplayEvents event) {
        if (CheckpointPassed.Count() > 0) CheckpointPassed.Raise(levelId, index, event);
    }

    static size_t ListenerCount() {
        return Platform::CountListeners(OnSingleEventButtonClicked, OnMultipleEventButtonClicked, CheckpointPassed);
    }
    static void Reset() { Platform::ClearListeners(OnSingleEventButtonClicked, OnMultipleEventButtonClicked, CheckpointPassed); }
    static inline const Platform::HubRegistration registration{"AnalyticsEvents", &ListenerCount, &Reset};
};

} // namespace Vordane::Analytics
