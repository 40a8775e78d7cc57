// Every test executable's main: unexpected error lines fail the test that wrote them, and event hubs
// start each test without listeners.
#include <gtest/gtest.h>

#include "support/TestRuntime.h"

namespace {

class PerTestChecks : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        Platform::EventHubs::ResetAll();
        TestSupport::WatchForUnexpectedErrors();
    }
    void OnTestEnd(const testing::TestInfo&) override { Platform::Log::SetSink(nullptr); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestChecks);
    return RUN_ALL_TESTS();
}
