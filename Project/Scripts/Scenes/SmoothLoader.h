#pragma once
// The loading screen's bar. The first half follows the held-back load (which stops at 0.9 until
// activation is allowed, so the first half ends at 0.5); the second half runs to 1 within `_delay`
// seconds; the shown value moves at most `_progressAnimationMultiplier` per second, so with the
// default rate each half takes at least 2 s. At 1 the callback runs once.
//
// A `_delay` shorter than the second half needs would leave the bar short of 1 and the player on the
// loading screen for good: once `_delay` has passed the callback runs anyway (with a warning naming
// the shortfall). Frame time is unscaled: a load started from a paused game still finishes.
#include <functional>
#include <memory>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform::Ui {
class Slider;
}

namespace Vordane::Scenes {

class SmoothLoader : public Platform::Component {
public:
    Platform::Ref<Platform::Ui::Slider> _progressBar; // 0..1
    float _progressAnimationMultiplier = 0.25f;       // per second
    float _delay = 2.5f;                              // seconds allowed for the second half

    void Init(std::shared_ptr<Platform::AsyncOperation> loadOperation, std::function<void()> callback);

    bool Loading() const { return _loading; }
    float CurrentValue() const { return _currentValue; }

    void Update() override;

private:
    void Show();
    void Finish();

    std::shared_ptr<Platform::AsyncOperation> _loadOperation;
    std::function<void()> _callback;
    float _currentValue = 0.0f;
    float _targetValue = 0.0f;
    bool _loading = false;
    float _currentTime = 0.0f;
    bool _dummyLoading = false;
};

} // namespace Vordane::Scenes
