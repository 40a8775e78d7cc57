#pragma once
// The "no connection" pop-up of the boot screen: shown when a connection check says offline, hidden
// when one says online. It hides itself at Start and keeps listening while hidden, so it subscribes
// at Start and lets go only when destroyed.
//
// Its button calls Retry, which starts one more check. The check runs on `runner`, a component the
// scene sets whose object stays active (the boot screen's InternetConnection): a routine stops when
// its object is deactivated, and this pop-up's object is deactivated whenever it is hidden.
#include "Scripts/UI/PopUp.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Vordane {

class RetryConnectionPopup : public PopUp {
public:
    Platform::Ref<Platform::Component> runner;

    void Start() override;
    void OnDestroy() override;

    // Does nothing while a check is already under way. Without an active runner the check runs on
    // the pop-up itself (shown while the button can be pressed), with a warning.
    void Retry();

private:
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane
