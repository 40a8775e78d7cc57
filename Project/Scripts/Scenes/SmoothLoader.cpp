/*
 * Drives a progress bar in two halves, then hands control back through a callback. Init stores the
 * operation and callback and resets all progress, so one bar can serve several loads. Update then
 * runs the first half from the operation's real progress and the second from elapsed time, and
 * ends in Finish; outside a load it does nothing.
 */
#include "Scripts/Scenes/SmoothLoader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Slider.h"

namespace Vordane::Scenes {
namespace {

bool Approximately(float a, float b) {
    // The tolerance scales with the larger value: near 0.5 it is about 5e-7. The tiny second term
    // keeps it above zero when both values are 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_TRUE_MIN * 8.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshooting and lets the bar land exactly on 0.5 and 1.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

} // namespace

void SmoothLoader::Init(std::shared_ptr<Platform::AsyncOperation> loadOperation, std::function<void()> callback) {
    _loadOperation = std::move(loadOperation);
    _callback = std::move(callback);
    _currentValue = 0.0f;
    _targetValue = 0.0f;
    _currentTime = 0.0f;
    _dummyLoading = false;
    _loading = true;
    Show();
}

void SmoothLoader::Show() {
    if (auto* bar = _progressBar.Get()) bar->SetValueWithoutNotify(_currentValue);
}

void SmoothLoader::Finish() {
    // Cleared before the callback runs, so an Init made inside it is not undone here.
    _loading = false;
    _currentTime = 0.0f;
    // Moved out first: the callback may start another load on this bar.
    if (auto callback = std::move(_callback)) callback();
}

void SmoothLoader::Update() {
    if (!_loading) return;
    const float dt = GetRuntime().GetTime().UnscaledDeltaTime();
    const float step = _progressAnimationMultiplier * dt;
    if (!_dummyLoading) {
        // Without an operation the load counts as complete, and the bar still runs through both
        // halves.
        const float progress = _loadOperation ? _loadOperation->Progress() : 0.9f;
        // Maps 0..0.9 to 0..0.5: progress 0.45 gives 0.25, and anything from 0.9 up gives 0.5.
        _targetValue = std::min(progress, 0.9f) / 0.9f * 0.5f;
        _currentValue = MoveTowards(_currentValue, _targetValue, step);
        Show();
        if (Approximately(_currentValue, 0.5f)) _dummyLoading = true;
        return;
    }
    _targetValue = 1.0f;
    _currentTime += dt;
    if (_currentTime <= _delay) {
        _currentValue = MoveTowards(_currentValue, _targetValue, step);
        Show();
        if (Approximately(_currentValue, 1.0f)) Finish();
        return;
    }
    // With a rate of 0.25 the second half needs 2 s; a delay of 1 s would end here with the bar
    // near 0.75. The max keeps a zero rate from dividing by zero.
    Platform::Log::Warning(Platform::Format("the loading bar's delay of {0} s is shorter than the {1} s its second half "
                                            "needs; activating the scene at {2:0.00}",
                                            _delay, 0.5f / std::max(_progressAnimationMultiplier, 1e-6f),
                                            _currentValue));
    Finish();
}

} // namespace Vordane::Scenes
