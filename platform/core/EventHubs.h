#pragma once
// Hubs are classes of static events, for parts of the game that hold no reference to each other.
// Their listeners outlive scenes unless the listeners let go, so each hub registers itself here and
// tests check, after a scene is torn down, that no hub is left with listeners (and reset them all
// between tests). A hub declares, after its events:
//     static size_t ListenerCount() { return Platform::CountListeners(OnA, OnB); }
//     static void Reset() { Platform::ClearListeners(OnA, OnB); }
//     static inline const Platform::HubRegistration registration{"MyHub", &ListenerCount, &Reset};
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class EventHubs {
public:
    struct Hub {
        std::string_view name;
        size_t (*listenerCount)();
        void (*reset)();
    };

    static void Register(const Hub& hub);
    static const std::vector<Hub>& All();
    // "GameplayEvents 2, MenuUIEvents 1" for the hubs that still have listeners; empty when none.
    static std::string Leftovers();
    static void ResetAll();
};

struct HubRegistration {
    HubRegistration(std::string_view name, size_t (*listenerCount)(), void (*reset)()) {
        EventHubs::Register({name, listenerCount, reset});
    }
};

template <class... Events>
size_t CountListeners(const Events&... events) {
    return (size_t(0) + ... + events.Count());
}

template <class... Events>
void ClearListeners(Events&... events) {
    (events.Clear(), ...);
}

} // namespace Platform
