#pragma once
// A runtime on a manual clock for tests: frames advance time by exactly the step asked for.
#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace TestSupport {

class TestRuntime {
public:
    Platform::ManualClock clock;
    Platform::ManualWallClock wallClock;
    Platform::Runtime runtime{clock, &wallClock};

    // Registers a scene with this builder, loads it and runs the frame that builds it.
    Platform::Scene& Load(std::function<void(Platform::Scene&)> build, const std::string& name = "Test",
                          double dt = 1.0 / 60.0) {
        runtime.RegisterScene(name, std::move(build));
        runtime.LoadScene(name);
        Frame(dt);
        return *runtime.ActiveScene();
    }

    void Frame(double dt = 1.0 / 60.0) {
        clock.Advance(dt);
        runtime.RunFrame();
    }

    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
};

// Keeps the log quiet for the test's lifetime and collects what was written.
class LogCapture {
public:
    std::vector<std::pair<Platform::LogLevel, std::string>> lines;

    LogCapture() {
        Platform::Log::SetStderrEnabled(false);
        Platform::Log::SetSink([this](Platform::LogLevel level, std::string_view text) {
            lines.emplace_back(level, std::string(text));
        });
    }
    ~LogCapture() {
        Platform::Log::SetSink(nullptr);
        Platform::Log::SetStderrEnabled(true);
    }
    int Count(Platform::LogLevel level) const {
        int n = 0;
        for (const auto& l : lines) n += l.first == level;
        return n;
    }
};

} // namespace TestSupport
