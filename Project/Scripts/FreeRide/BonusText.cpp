/*
 * Collects bonus points from the score notices of the player's drift and jump detectors and pays
 * them out as dollars. Changed leads to SetBonus, Stopped to PlayAnim, and Update then steps the
 * flight until it has faded, when Disable makes the payment. The points stay in _points until
 * then, which is how a new stunt can join a payment still in flight.
 */
#include "Scripts/FreeRide/BonusText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/FreeRide/CarBestDrift.h"
#include "Scripts/FreeRide/CarBestJump.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpacityGroup.h"

namespace Vordane {

using namespace Platform;

void BonusText::Start() {
    if (const Ui::RectTransform* box = _box.Get()) _flight.Remember(*box);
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

// With the default settings, a score going from 8 to 12 earns 12 - 10 = 2 points past the free
// ones, which gives 2 * 60 / 10 = 12 bonus points, or $6.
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
    // The comma expression first takes this stunt's share out of the total, then yields 0 for
    // _stuntPoints. With 30 points, 12 of them from this stunt, 18 remain.
    _stuntPoints = dropped ? (_points = std::max(0.0f, _points - _stuntPoints), 0.0f) : 0.0f;
    if (dropped) {
        // Stopped follows at once and sends off what is left.
        if (Ui::Label* text = _text.Get()) text->SetText("$" + std::to_string(Dollars()));
        return;
    }
    _lastScore = 0.0f;
    PlayAnim();
}

// Below one whole dollar there is nothing to fly, so the panel closes at once.
void BonusText::PlayAnim() {
    if (Dollars() <= 0) {
        Disable();
        return;
    }
    if (const Ui::RectTransform* box = _box.Get()) _flight.Aim(*box);
    _isPlayingAnim = true;
}

// Breaks off a flight in progress and puts the box back, but leaves _points alone.
void BonusText::Enable() {
    _isPlayingAnim = false;
    if (GameObject* panel = _panel.Get()) panel->SetActive(true);
    _flight.Reset(_box.Get(), _group.Get());
}

void BonusText::Disable() {
    _isPlayingAnim = false;
    // Read before _points is cleared, since Dollars is worked out from it. Clearing it also means
    // a second call pays nothing. An odd point is dropped: 13 points pay $6.
    const int dollars = Dollars();
    _points = 0.0f;
    if (dollars > 0)
        if (Menu::Wallet* wallet = Menu::Wallet::Of(GetRuntime())) wallet->AddDollars(dollars);
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

void BonusText::Update() {
    if (_isPlayingAnim && _flight.Step(_box.Get(), _group.Get(), GetTime().DeltaTime())) Disable();
}

} // namespace Vordane
