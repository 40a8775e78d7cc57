#include "Scripts/FreeRide/CollectibleText.h"

#include <cmath>

#include "Scripts/Game/GameplayEvents.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"

namespace Vordane {

using namespace Platform;

namespace {
constexpr float FlySpeed = 500.0f; // screen pixels a second
constexpr float FadeRate = 2.0f;   // 1/s
constexpr float GoneAlpha = 0.1f;
} // namespace

void CollectibleText::Start() {
    SetActive(false);
    if (const GameObject* panel = _valuePanel.Get()) _startPosition = panel->GetTransform().Position();
    _endPosition = Vector3(float(Screen::Width()), float(Screen::Height()), 0.0f);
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
    _playAnimation = false;
    if (GameObject* panel = _valuePanel.Get()) panel->GetTransform().SetPosition(_startPosition);
    if (Ui::OpacityGroup* group = _valueGroup.Get()) group->alpha = 1.0f;
    SetActive(true);
    _routine = StartRoutine(Animation());
}

Routine CollectibleText::Animation() {
    if (GameObject* main = _mainPanel.Get()) main->SetActive(true);
    co_await WaitSeconds(_textScreenTime);
    if (GameObject* main = _mainPanel.Get()) main->SetActive(false);
    _playAnimation = true;
    _routine = 0;
}

void CollectibleText::Update() {
    if (!_playAnimation) return;
    const float dt = GetTime().DeltaTime();
    if (GameObject* panel = _valuePanel.Get()) {
        Transform& t = panel->GetTransform();
        const Vector3 to = _endPosition - t.Position();
        const float step = FlySpeed * dt;
        t.SetPosition(to.Magnitude() <= step ? _endPosition : t.Position() + to.Normalized() * step);
    }
    Ui::OpacityGroup* group = _valueGroup.Get();
    if (group) group->alpha *= std::exp(-FadeRate * dt);
    if (group && group->alpha > GoneAlpha) return;
    _playAnimation = false;
    SetActive(false);
    if (group) group->alpha = 1.0f;
    if (GameObject* panel = _valuePanel.Get()) panel->GetTransform().SetPosition(_startPosition);
}

} // namespace Vordane
