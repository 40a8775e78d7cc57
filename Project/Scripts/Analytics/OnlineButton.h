#pragma once
// The online screen's buttons: each press is reported once as a menu button event.
#include "Scripts/Analytics/AnalyticsEvents.h"
#include "platform/core/Component.h"

namespace Vordane::Analytics {

class OnlineButton : public Platform::Component {
public:
    void SendOnlineCheck() { AnalyticsEvents::SendSingleEventButtonClicked(SingleEventButtons::OnlineCheck); }
    void SendUnlockOnline() { AnalyticsEvents::SendSingleEventButtonClicked(SingleEventButtons::UnlockOnline); }
    void SendPlayOnline() { AnalyticsEvents::SendSingleEventButtonClicked(SingleEventButtons::PlayOnline); }
};

} // namespace Vordane::Analytics
