#pragma once
// The countdown at a level's start: "3", "2", "1", then the ready text. Each count restarts the label
// at _minimumSize and full opacity, grows it to _maxTextSize over _oneCountDuration and holds it a
// quarter of that; the ready text fades the group to _endFadeValue in that quarter instead (the
// numbers stay opaque throughout). CountdownFinished is raised as the ready text appears
// (play begins then, not when it has faded); the countdown's object switches itself off at the end.
// Each number beeps on the sound pool, and the ready text beeps higher.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector2.h"

namespace Platform::Ui {
class Label;
class OpacityGroup;
} // namespace Platform::Ui

namespace Vordane::Game {

class LevelCountdown : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Label> _countdown;
    Platform::Ref<Platform::Ui::OpacityGroup> _group;
    std::string _readyText = "GO!";
    int _countdownFrom = 3;
    Platform::Vector2 _maxTextSize{1.4f, 1.4f};
    Platform::Vector2 _minimumSize{0.6f, 0.6f};
    float _oneCountDuration = 0.8f;
    float _endFadeValue = 0.0f;

    Platform::Event<> CountdownFinished;

    void StartCountdown();
    void ActivateCountdown() { StartCountdown(); }
    void DisplayText(const std::string& text);
    // What the label shows now (empty before the first count).
    std::string Text() const;
    bool Running() const { return _running; }

    void OnCreate() override;

private:
    Platform::Routine Count();
    void Scale(Platform::Vector2 size);

    bool _running = false;
};

} // namespace Vordane::Game
