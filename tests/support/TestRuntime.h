#pragma once
// A runtime on a manual clock for tests: frames advance time by exactly the step asked for.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/EventHubs.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace TestSupport {

class TestRuntime {
public:
    Platform::ManualClock clock;
    Platform::ManualWallClock wallClock;
    Platform::Runtime runtime{clock, &wallClock};

    // Once the scenes are torn down, a listener still on a hub belonged to something that is gone
    // (hubs are process-wide, so only the last runtime of a test can tell).
    ~TestRuntime() {
        runtime.Shutdown();
        if (Platform::Runtime::LiveCount() > 1) return;
        const std::string left = Platform::EventHubs::Leftovers();
        EXPECT_TRUE(left.empty()) << "listeners left on event hubs after teardown: " << left;
        Platform::EventHubs::ResetAll();
    }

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

// Outside a LogCapture an error line fails the running test (TestMain installs this watch): an error
// a test does not expect is a fault, such as a component saving with no settings store.
inline void WatchForUnexpectedErrors() {
    Platform::Log::SetSink([](Platform::LogLevel level, std::string_view text) {
        if (level == Platform::LogLevel::Error) ADD_FAILURE() << "unexpected error line: " << text;
    });
}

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
        WatchForUnexpectedErrors();
        Platform::Log::SetStderrEnabled(true);
    }
    int Count(Platform::LogLevel level) const {
        int n = 0;
        for (const auto& l : lines) n += l.first == level;
        return n;
    }
};

// For whole-game fixtures, which log a lot: keeps the log off stderr for the fixture's life and
// collects it, and at its end fails the test on each error line that no ExpectError text is part of.
class LogWatch : public LogCapture {
public:
    LogWatch() = default;
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;
    ~LogWatch() {
        for (const auto& [level, line] : lines) {
            if (level != Platform::LogLevel::Error) continue;
            bool expected = false;
            for (const std::string& text : expected_) expected = expected || line.find(text) != std::string::npos;
            if (!expected) ADD_FAILURE() << "unexpected error line: " << line;
        }
    }
    // Declares an error line the test provokes on purpose, by a part of its text; any time in the test.
    void ExpectError(std::string text) { expected_.push_back(std::move(text)); }

private:
    std::vector<std::string> expected_;
};

} // namespace TestSupport
