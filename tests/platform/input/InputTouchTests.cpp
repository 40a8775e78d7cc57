#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestRuntime.h"

namespace {

using Platform::Input;
using Platform::TouchPhase;

TEST(InputTouches, BeyondTenAtOnceTheExtraTouchesAreDroppedWithOneWarning) {
    TestSupport::LogCapture log;
    Input input;
    input.NewFrame();
    for (int id = 0; id < 100000; ++id) input.TouchDown(id, {float(id), 0.0f});
    ASSERT_EQ(input.TouchCount(), Input::MaxTouches);
    EXPECT_EQ(input.GetTouch(Input::MaxTouches - 1).fingerId, Input::MaxTouches - 1); // the first ten stay
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);

    // A dropped touch's moves and lift are ignored; the held ones work as before.
    input.NewFrame();
    input.TouchMove(50, {1, 1});
    input.TouchUp(50, {1, 1});
    input.TouchMove(3, {10, 5});
    EXPECT_EQ(input.TouchCount(), Input::MaxTouches);
    EXPECT_EQ(input.GetTouch(3).phase, TouchPhase::Moved);

    // A lifted touch frees its place from the next frame on, not within the frame it ended in.
    input.TouchUp(0, {0, 0});
    input.TouchDown(200, {0, 0});
    EXPECT_EQ(input.TouchCount(), Input::MaxTouches);
    input.NewFrame();
    input.TouchDown(201, {0, 0});
    ASSERT_EQ(input.TouchCount(), Input::MaxTouches);
    EXPECT_EQ(input.GetTouch(Input::MaxTouches - 1).fingerId, 201);
    EXPECT_EQ(input.GetTouch(Input::MaxTouches - 1).phase, TouchPhase::Began);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
}

} // namespace
