#include "Scripts/FreeRide/BonusText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/FreeRide/CarBestDrift.h"
#include "Scripts/FreeRide/CarBestJump.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"

namespace Vordane {

using namespace Platform;

void BonusText::Start() {
    if (const Ui::Label* text = _text.Get()) _startPos = text->GetTransform().Position();
    _moveTo = Vector3(float(Screen::Width()), float(Screen::Height()), 0.0f);
    _player.Follow(GetRuntime(), [this](CarBestDrift* drift, CarBestJump* jump, ConnectionSet& links) {
        for (StuntDetector* d : {static_cast<StuntDetector*>(drift), static_cast<StuntDetector*>(jump)}) {
            if (!d) continue;
            links.Add(d->Changed.Connect([this](float score) { SetBonus(score); }));
            links.Add(d->Cancelled.Connect([this] { StuntEnded(true); }));
            links.Add(d->Stopped.Connect([this] { StuntEnded(false); }));
        }
    });
    Disable();
}

void BonusText::SetBonus(float score) {
    // The stunt's points past the free ones, turned into bonus points: the same at any frame rate.
    const float earned = std::max(score, _freeScore) - std::max(_lastScore, _freeScore);
    _lastScore = score;
    if (earned <= 0.0f) return;
    const float points = earned * _pointsPerSecond / 10.0f;
    _points += points;
    _stuntPoints += points;
    Enable();
    if (Ui::Label* text = _text.Get()) text->SetText("$" + std::to_string(Dollars()));
}

void BonusText::StuntEnded(bool dropped) {
    _stuntPoints = dropped ? (_points = std::max(0.0f, _points - _stuntPoints), 0.0f) : 0.0f;
    if (dropped) {
        // Stopped follows at once and sends off what is left.
        if (Ui::Label* text = _text.Get()) text->SetText("$" + std::to_string(Dollars()));
        return;
    }
    _lastScore = 0.0f;
    PlayAnim();
}

void BonusText::PlayAnim() {
    if (Dollars() <= 0) {
        Disable();
        return;
    }
    _isPlayingAnim = true;
}

void BonusText::Enable() {
    _isPlayingAnim = false;
    if (GameObject* panel = _panel.Get()) panel->SetActive(true);
    if (Ui::Label* text = _text.Get()) text->GetTransform().SetPosition(_startPos);
    if (Ui::OpacityGroup* group = _group.Get()) group->alpha = 1.0f;
}

void BonusText::Disable() {
    _isPlayingAnim = false;
    const int dollars = Dollars();
    _points = 0.0f;
    if (dollars > 0)
        if (Menu::Wallet* wallet = Menu::Wallet::Of(GetRuntime())) wallet->AddDollars(dollars);
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

void BonusText::Update() {
    if (!_isPlayingAnim) return;
    const float dt = GetTime().DeltaTime();
    if (Ui::Label* text = _text.Get()) {
        Transform& t = text->GetTransform();
        const Vector3 to = _moveTo - t.Position();
        const float step = _flySpeed * dt;
        t.SetPosition(to.Magnitude() <= step ? _moveTo : t.Position() + to.Normalized() * step);
    }
    Ui::OpacityGroup* group = _group.Get();
    if (group) group->alpha *= std::exp(-_fadeRate * dt);
    if (!group || group->alpha <= _paidAlpha) Disable();
}

} // namespace Vordane
