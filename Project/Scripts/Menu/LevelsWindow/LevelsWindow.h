#pragma once
// The garage's levels window: pages of level buttons moved left and right (wrapping), and the level
// buttons themselves, whose state (completed, open, locked) and time come from the saved progress.
// Opened with the career complete (the player went on from the last level), it says so.
#include <string>
#include <vector>

#include "Scripts/UI/PopUp.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace Platform::Ui {
class Image;
class Label;
class RectTransform;
} // namespace Platform::Ui

namespace Vordane::Menu::LevelsWindow {

enum class LevelGUIState { Completed = 0, InProgress = 1, Locked = 2 };

// The look of one kind of level button.
struct LevelGUIData {
    Platform::Color levelRarityColor{1.0f, 0.82f, 0.3f};
    Platform::Color defaultForeground{0.12f, 0.58f, 1.0f};
    Platform::Color finishedForeground{0.2f, 0.7f, 0.35f};
    Platform::Color lockedForeground{0.3f, 0.32f, 0.38f};
    std::string textInProgress = "0:00";
};

class LevelGUI : public Platform::Component {
public:
    LevelGUIData _levelGUIData;
    Platform::Ref<Platform::Ui::Image> _foreground;
    Platform::Ref<Platform::Ui::Label> _levelText; // may be absent
    Platform::Ref<Platform::Ui::Label> _timeText;
    Platform::Ref<Platform::Ui::Image> _levelType;
    int level = 1; // as shown, from 1; the level index is level − 1
    LevelGUIState state = LevelGUIState::InProgress;

    void Start() override;
    // What pressing the button does: store the level and load it, unless it is locked.
    void Press();

private:
    void Initialize();
    std::string StoredTime() const;
};

class LevelsWindow : public PopUp {
public:
    Platform::Ref<Platform::Ui::RectTransform> _levelsWindow; // the strip of all buttons
    std::vector<float> _levelsPositionsX{35.0f, -1546.0f, -2326.0f};
    int _maxLevelIndex = 2;
    Platform::Ref<Platform::Ui::Label> _careerComplete; // shown when opened with the career done

    void MoveLeft();
    void MoveRight();
    void SendFirstLevelButtonClicked();
    int Page() const { return _levelIndex; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override { _connections.Clear(); }

private:
    void ShowPage();

    int _levelIndex = 0;
    bool _started = false;
    Platform::ConnectionSet _connections;
};

} // namespace Vordane::Menu::LevelsWindow
