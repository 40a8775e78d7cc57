#pragma once
// The online mode's count label: an invented number of the city's drivers, drawn once at start and,
// when asked, moved up or down by a random step every interval of real time (a paused game clock
// does not stop it). The ranges are scene data; at Start values that could trap the count (reversed
// ends, or a smallest step too big for some count in range to move) are logged and repaired, so the
// count can always move and never leaves its range.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/math/Random.h"

namespace Platform::Ui {
class Label;
}

namespace Vordane::Online {

class OnlineRandomizer : public Platform::Component {
public:
    int _minimumOnline = 100, _maximumOnline = 200; // both ends included
    int _minimumStep = 1, _maximumStep = 10;        // both ends included
    std::string _onlineTemplate = "{0}";            // {0}: the count
    Platform::Ref<Platform::Ui::Label> _onlineText;
    bool _randomizeSometimes = true;
    float _randomizationInterval = 5.0f; // s of real time
    uint64_t seed = 0;                   // 0: a fresh sequence each run

    int GetRandomValue();
    void SetRandomValue(int value);
    int CalculateNewOnline();
    int CurrentOnline() const { return _currentOnline; }

    void OnCreate() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override { _active = false; }

private:
    void RepairRanges();
    void StartRandomizing();
    Platform::Routine Randomize();

    Platform::Random _random{1};
    bool _active = false;
    bool _started = false;
    bool _randomizing = false;
    int _currentOnline = 0;
};

} // namespace Vordane::Online
