#pragma once
// The garage screens' hub. For now it carries only the end of a free-money video, which the ad
// service raises once the reward is credited; the garage's other window events join it later.
#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"

namespace Vordane::Menu {

class MenuUIEvents {
public:
    static inline Platform::Event<> OnFreeRewardFinished;

    static void SendFreeRewardFinished() { OnFreeRewardFinished.Raise(); }

    static size_t ListenerCount() { return Platform::CountListeners(OnFreeRewardFinished); }
    static void Reset() { Platform::ClearListeners(OnFreeRewardFinished); }
    static inline const Platform::HubRegistration registration{"MenuUIEvents", &ListenerCount, &Reset};
};

} // namespace Vordane::Menu
