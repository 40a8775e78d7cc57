#pragma once
// The running score of a drift or a jump with its rank title: the score shows ten times the points
// (a 3 s drift, 30 points, reads 300), the title climbs a rank every _rankStep points and stops at the
// second-to-last one; the last title and the record look (score colour, glow) are for a stunt that
// has passed the car's record. Each new rank pops the title and beeps. When a record is saved the
// record banner shows for a while.
#include <string>
#include <vector>

#include "Scripts/FreeRide/PlayerStunts.h"
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"

namespace Platform {
class GameObject;
namespace Ui {
class Label;
}
} // namespace Platform

namespace Vordane {

class StuntDetector;

class StuntText : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Presentation;
    // White, white, yellow, red, white.
    static std::vector<Platform::Color> DefaultTitleColors();

    Platform::Ref<Platform::GameObject> _panel; // shown while a stunt scores
    Platform::Ref<Platform::Ui::Label> _valueText, _titleText;
    std::vector<std::string> _titles;            // rising; the last is the record title
    std::vector<Platform::Color> _titleColors = DefaultTitleColors();
    Platform::Color _defaultColor = Platform::Color::White(); // the score's colour outside a record
    Platform::Color _bestJumpColor{1.0f, 0.84f, 0.2f, 1.0f};  // the score's colour in the record state
    std::vector<Platform::Ref<Platform::GameObject>> _glowEffects;
    Platform::Ref<Platform::GameObject> _recordBanner; // "NEW RECORD", shown after a record is saved
    Platform::Ref<Platform::Ui::Label> _recordText;     // its score line
    float _bannerTime = 2.5f;                           // s
    std::string _rankSound = "CountdownBeep";           // a clip of the registry; empty: silent

    void Set(float score);
    void SetBest(bool best);
    void Enable();
    void Disable();
    bool InRecordState() const { return _showBest; }
    int Rank() const { return _rank; }

    void Start() override;
    void Update() override;
    void OnDestroy() override { _player.Stop(); }

protected:
    explicit StuntText(float rankStep) : _rankStep(rankStep) {}
    virtual StuntDetector* Pick(CarBestDrift* drift, CarBestJump* jump) const = 0;

private:
    void ShowRecord(float score);

    float _rankStep;
    bool _showBest = false;
    int _rank = -1;
    float _pop = 0.0f;
    float _banner = 0.0f;
    PlayerStunts _player;
};

// Drifts: a new title every 20 points (2 s of drifting).
class DriftText : public StuntText {
public:
    DriftText() : StuntText(20.0f) {}
    void SetDrift(float score) { Set(score); }
    void SetBestDrift(bool best) { SetBest(best); }

protected:
    StuntDetector* Pick(CarBestDrift* drift, CarBestJump* jump) const override;
};

// Jumps: a new title every 10 points (1 s in the air).
class JumpText : public StuntText {
public:
    JumpText() : StuntText(10.0f) {}
    void SetJump(float score) { Set(score); }
    void SetBestJump(bool best) { SetBest(best); }

protected:
    StuntDetector* Pick(CarBestDrift* drift, CarBestJump* jump) const override;
};

} // namespace Vordane
