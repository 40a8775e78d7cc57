/*
 * Shows the score of the one detector that Pick chooses from the player's car. Each Changed opens
 * the panel and updates the score and rank title, BeatedBest turns on the record look, and Stopped
 * restores the plain look and hides the panel. The record banner has its own timer in Update, so
 * it outlasts the panel.
 */
#include "Scripts/FreeRide/StuntText.h"

#include <algorithm>
#include <cmath>

#include "Scripts/FreeRide/CarBestDrift.h"
#include "Scripts/FreeRide/CarBestJump.h"
#include "Vehicle/SoundFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"

namespace Vordane {

using namespace Platform;

namespace {
constexpr float PopScale = 0.35f; // the title's growth on a new rank
constexpr float PopDecay = 5.0f;  // 1/s

// Rounds down before multiplying, so 12.7 points read 120 and the display moves in tens.
std::string ShownScore(float score) { return std::to_string(int64_t(std::floor(score)) * 10); }

void Show(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (const Ref<GameObject>& ref : objects)
        if (GameObject* go = ref.Get()) go->SetActive(shown);
}
} // namespace

std::vector<Color> StuntText::DefaultTitleColors() {
    return {Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 0.921569f, 0.015686f, 1), Color(1, 0, 0, 1), Color(1, 1, 1, 1)};
}

void StuntText::Start() {
    _player.Follow(GetRuntime(), [this](CarBestDrift* drift, CarBestJump* jump, ConnectionSet& links) {
        StuntDetector* detector = Pick(drift, jump);
        if (!detector) return;
        links.Add(detector->Changed.Connect([this](float score) { Set(score); }));
        links.Add(detector->BeatedBest.Connect([this](bool best) { SetBest(best); }));
        links.Add(detector->Stopped.Connect([this] { Disable(); }));
        links.Add(detector->NewRecord.Connect([this](float score) { ShowRecord(score); }));
    });
    Disable();
    if (GameObject* banner = _recordBanner.Get()) banner->SetActive(false);
}

void StuntText::Set(float score) {
    Enable();
    const int n = int(_titles.size());
    if (!_showBest && n > 0) {
        // With five titles and a step of 20, a score of 45 gives rank 2, and 100 is held at 3
        // because index 4 is the record title. The inner max keeps the upper bound valid for a
        // single title.
        const int rank = std::clamp(int(std::floor(score / _rankStep)), 0, std::max(n - 2, 0));
        if (rank != _rank) {
            // The rank is -1 after Disable, so a stunt's first title appears without a pop or
            // sound.
            if (rank > _rank && _rank >= 0) {
                _pop = 1.0f;
                if (!_rankSound.empty()) SoundFactory::Play(GetRuntime(), _rankSound);
            }
            _rank = rank;
            if (Ui::Label* title = _titleText.Get()) {
                title->SetText(_titles[size_t(rank)]);
                if (size_t(rank) < _titleColors.size()) title->color = _titleColors[size_t(rank)];
            }
        }
    }
    if (Ui::Label* value = _valueText.Get()) value->SetText(ShownScore(score));
}

void StuntText::SetBest(bool best) {
    _showBest = best;
    Show(_glowEffects, best);
    // Turning the record look off here leaves the score's colour alone; Disable restores it.
    if (!best) return;
    const size_t last = _titles.empty() ? 0 : _titles.size() - 1;
    if (Ui::Label* title = _titleText.Get()) {
        if (!_titles.empty()) title->SetText(_titles[last]);
        if (last < _titleColors.size()) title->color = _titleColors[last];
    }
    if (Ui::Label* value = _valueText.Get()) value->color = _bestJumpColor;
    // While _showBest is on, Set skips the title, so later scores do not replace the record title
    // or this rank.
    _rank = int(last);
    _pop = 1.0f;
}

void StuntText::Enable() {
    if (GameObject* panel = _panel.Get(); panel && !panel->ActiveSelf()) panel->SetActive(true);
}

void StuntText::Disable() {
    _showBest = false;
    _rank = -1;
    Show(_glowEffects, false);
    // Back to the plain look, so the next stunt does not start in the record's colour.
    if (Ui::Label* value = _valueText.Get()) value->color = _defaultColor;
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

void StuntText::ShowRecord(float score) {
    // Another record while the banner is up starts its time afresh.
    _banner = _bannerTime;
    if (Ui::Label* text = _recordText.Get()) text->SetText(ShownScore(score));
    if (GameObject* banner = _recordBanner.Get()) banner->SetActive(true);
}

void StuntText::Update() {
    const float dt = GetTime().DeltaTime();
    if (_pop > 0.0f) {
        // Falls from 1 to 0 in 0.2 s, taking the scale from 1.35 to 1. Clamping at zero makes the
        // last write exactly 1.
        _pop = std::max(0.0f, _pop - dt * PopDecay);
        if (Ui::Label* title = _titleText.Get()) title->GetTransform().SetLocalScale(Vector3::One() * (1.0f + PopScale * _pop));
    }
    if (_banner > 0.0f) {
        _banner -= dt;
        if (_banner <= 0.0f)
            if (GameObject* banner = _recordBanner.Get()) banner->SetActive(false);
    }
}

// A car without this detector gives null, and the callback in Start then connects nothing.
StuntDetector* DriftText::Pick(CarBestDrift* drift, CarBestJump*) const { return drift; }
StuntDetector* JumpText::Pick(CarBestDrift*, CarBestJump* jump) const { return jump; }

} // namespace Vordane
