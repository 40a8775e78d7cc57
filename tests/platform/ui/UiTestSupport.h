#pragma once
// A runtime with input and the UI service installed, on a fixed screen size.
#include <memory>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "support/TestRuntime.h"

namespace UiTest {

class UiFixture {
public:
    TestSupport::TestRuntime test;
    Platform::Input input;
    std::unique_ptr<Platform::Ui::UiSystem> ui;

    explicit UiFixture(int width = 1920, int height = 1080) {
        Platform::Screen::SetSize(width, height);
        test.runtime.SetService(&input);
        ui = Platform::Ui::UiSystem::Install(test.runtime);
    }
    ~UiFixture() {
        ui.reset();
        test.runtime.SetService<Platform::Input>(nullptr);
        Platform::Screen::SetSize(Platform::Screen::DefaultWidth, Platform::Screen::DefaultHeight);
    }

    Platform::Scene& Load(std::function<void(Platform::Scene&)> build) { return test.Load(std::move(build)); }

    // One frame with the given input events applied before it.
    template <class F>
    void Frame(F&& feed) {
        input.NewFrame();
        feed(input);
        test.Frame();
    }
    void Frame() {
        input.NewFrame();
        test.Frame();
    }
    void Tap(Platform::Vector2 at, int finger = 0) {
        Frame([&](Platform::Input& in) { in.TouchDown(finger, at); });
        Frame([&](Platform::Input& in) { in.TouchUp(finger, at); });
    }
};

} // namespace UiTest
