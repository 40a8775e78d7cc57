#pragma once
// Subscriptions a scene builder makes for a screen, released with the object they sit on.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Vordane {

class ConnectionHolder : public Platform::Component {
public:
    Platform::ConnectionSet connections;
    void OnDestroy() override { connections.Clear(); }
};

} // namespace Vordane
