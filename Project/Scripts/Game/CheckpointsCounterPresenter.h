#pragma once
// The on-screen counter of checkpoints taken ("{0}/{1}"), and the analytics report of each pass
// (checkpoint 0 at set-up, then one per checkpoint taken).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

class CheckpointManager;

namespace Platform::Ui {
class Label;
}

namespace Vordane::Game {

class CheckpointsCounterPresenter : public Platform::Component {
public:
    std::string _checkpointsFormat = "{0}/{1}";
    Platform::Ref<Platform::Ui::Label> _checkpointsText;

    void Init(CheckpointManager& checkpointManager);
    const std::string& Shown() const { return _shown; }

    void OnDisable() override { _passed.Disconnect(); }

private:
    void OnCheckpointPassed(int passed);

    Platform::Ref<CheckpointManager> _checkpointManager;
    int _maxCheckpoints = 0;
    int _levelId = 0;
    std::string _shown;
    Platform::Connection _passed;
};

} // namespace Vordane::Game
