/*
 * Shows a notice for each amount of money collected, in two stages. SetCollectible sets the text
 * and starts a routine that waits out the reading time; the routine then aims the flight and
 * raises _playAnimation, and from there Update moves the amount until it has faded and hides the
 * notice.
 */
#include "Scripts/FreeRide/CollectibleText.h"

#include <cmath>

#include "Scripts/Game/GameplayEvents.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"

namespace Vordane {

using namespace Platform;

void CollectibleText::Start() {
    SetActive(false);
    // The resting place has to be stored before the first flight moves the panel, since each Reset
    // returns to it.
    if (const Ui::RectTransform* panel = _valuePanel.Get()) _flight.Remember(*panel);
    if (GameplayEvents* events = GameplayEvents::Instance(GetRuntime()))
        _collected = events->DollarsCollected.Connect([this](int amount) { SetCollectible(amount); });
}

void CollectibleText::SetActive(bool active) {
    if (GameObject* notice = _notice.Get()) notice->SetActive(active);
}

void CollectibleText::SetCollectible(int amount) {
    if (Ui::Label* text = _valueText.Get()) text->SetText(Format(_valueTemplate, amount));
    // A second pickup before the first has flown starts the notice afresh.
    if (_routine) StopRoutine(_routine);
    // The earlier notice may already be flying with its routine finished, so the flag and the
    // panel's place and opacity are reset as well.
    _playAnimation = false;
    _flight.Reset(_valuePanel.Get(), _valueGroup.Get());
    SetActive(true);
    _routine = StartRoutine(Animation());
}

Routine CollectibleText::Animation() {
    if (GameObject* main = _mainPanel.Get()) main->SetActive(true);
    co_await WaitSeconds(_textScreenTime);
    if (GameObject* main = _mainPanel.Get()) main->SetActive(false);
    if (const Ui::RectTransform* panel = _valuePanel.Get()) _flight.Aim(*panel);
    _playAnimation = true;
    // The routine is about to end, so its id is cleared and SetCollectible won't try to stop it
    // later.
    _routine = 0;
}

void CollectibleText::Update() {
    // The flag is tested first so that the panel stays put during the reading time.
    if (!_playAnimation || !_flight.Step(_valuePanel.Get(), _valueGroup.Get(), GetTime().DeltaTime())) return;
    _playAnimation = false;
    SetActive(false);
    _flight.Reset(_valuePanel.Get(), _valueGroup.Get());
}

} // namespace Vordane
