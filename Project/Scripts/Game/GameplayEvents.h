#pragma once
// Things that happen to the car in the city, for parts that hold no reference to each other: the
// death-zone event (static) and collected money (on the scene's instance, which its runtime holds).
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/EventHubs.h"

namespace Platform {
class Runtime;
}

namespace Vordane {

class GameplayEvents : public Platform::Component {
public:
    // The scene's instance; null when none was created.
    static GameplayEvents* Instance(const Platform::Runtime& runtime);

    static inline Platform::Event<> OnDeathZoneEnter;
    static void SendDeathZoneEnter() { OnDeathZoneEnter.Raise(); }

    static size_t ListenerCount() { return Platform::CountListeners(OnDeathZoneEnter); }
    static void Reset() { Platform::ClearListeners(OnDeathZoneEnter); }
    static inline const Platform::HubRegistration registration{"GameplayEvents", &ListenerCount, &Reset};

    Platform::Event<int> DollarsCollected;
    void SendDollarsCollected(int amount) { DollarsCollected.Raise(amount); }

    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace Vordane
