#pragma once
// The garage's levels window: pages of level buttons moved left and right (wrapping) under a page
// indicator, and the level buttons themselves, whose state (completed, open, locked), time and stars
// come from the saved progress; a locked level shows a padlock and no time.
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
    // Dark enough that white text on them keeps at least 4.5:1 contrast; the yellow marks the kind.
    Platform::Color levelRarityColor{1.0f, 0.82f, 0.3f};
    Platform::Color textColor{1.0f, 1.0f, 1.0f};
    Platform::Color defaultForeground{0.05f, 0.3f, 0.62f};
    Platform::Color finishedForeground{0.06f, 0.36f, 0.17f};
    Platform::Color lockedForeground{0.2f, 0.21f, 0.25f};
    std::string textInProgress = "0:00";
};

class LevelGUI : public Platform::Component {
public:
    LevelGUIData _levelGUIData;
    Platform::Ref<Platform::Ui::Image> _foreground;
    Platform::Ref<Platform::Ui::Label> _levelText; // may be absent
    Platform::Ref<Platform::Ui::Label> _timeText;
    Platform::Ref<Platform::Ui::Image> _levelType;
    Platform::Ref<Platform::Ui::Label> _starsText;     // may be absent
    Platform::Ref<Platform::GameObject> _lockMark;     // may be absent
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
    Platform::Ref<Platform::Ui::Label> _pageText;       // "1 / 3"; may be absent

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
