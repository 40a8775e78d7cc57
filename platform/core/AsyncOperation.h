#pragma once
// An asynchronous scene load. Progress runs from 0 to 0.9 while the scene is built; with activation
// held back it stays at 0.9, and it reaches 1 (IsDone) in the frame the new scene is activated.
#include <string>

#include "platform/core/Event.h"

namespace Platform {

class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }
    // Raised once, when the scene has been activated.
    Event<> Completed;

private:
    friend class Runtime;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool allowActivation_ = true;
    bool built_ = false;
    bool done_ = false;
    bool cancelled_ = false;
};

} // namespace Platform
