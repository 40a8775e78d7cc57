#pragma once
// The garage's choice between the career and free ride (and the online mode). It shows the career's
// progress as levels done "/" 20 and announces it in percent. The progress it shows is the value stored
// at the previous computation, refreshed at the next opening (a gap in the completed levels ends the
// count).
#include <string>

#include "Scripts/UI/PopUp.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Menu {

class TypeOfRaceWindow : public PopUp {
public:
    static constexpr const char* LevelsInProgressKey = "LevelsInProgress";
    static constexpr const char* CompletedKey = "Completed";
    static constexpr const char* Delimiter = "/";
    static constexpr int MaxLevels = 20;
    static constexpr int PercentMultiplier = 100;

    Platform::Ref<Platform::Ui::Label> _levelsProgress;

    void SetCareerProgress();
    std::string GetCareerProgress();

    // Button operations.
    void ShowLevelsWindow();
    void SendLevelsButtonClicked();
    void SendFreeModeButtonClicked();

    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { _connections.Clear(); }

private:
    Platform::ConnectionSet _connections;
    bool _started = false;
    bool _warnedProgress = false;
};

// A label that shows every career progress text announced.
class LevelsCount : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Label> label;
    std::string _template = "{0}"; // {0}: the text received (scene data words it, e.g. "{0}% done")

    void OnCreate() override;
    void OnDestroy() override { _progress.Disconnect(); }

private:
    Platform::Connection _progress;
};

} // namespace Vordane::Menu
