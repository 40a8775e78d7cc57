// Running tweens must not touch the heap. This executable counts every allocation to check it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "support/TestRuntime.h"

namespace {
// Atomic because the operator new below serves the whole program, whichever thread allocates.
std::atomic<uint64_t> g_allocations{0};
}

// A request for zero bytes becomes one byte, since malloc(0) may return null while operator new
// must return a valid pointer or throw.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form must also end in free, to match the malloc above.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Platform;

TEST(TweenAllocation, RunningTweensAndSequencesAllocateNothing) {
    TestSupport::TestRuntime t;
    auto tweens = TweenSystem::Install(t.runtime);
    GameObject& go = t.runtime.CreateObject("Box");
    float alpha = 1.0f;
    int calls = 0;
    for (int i = 0; i < 20; ++i) {
        Tweens::Scale(go.GetTransform(), 2.0f, 10.0f).SetLoops(-1, LoopType::Yoyo);
        Tweens::FloatFromTo(1.0f, 0.0f, [&alpha](float a) { alpha = a; }, 0.3f).SetLoops(-1);
        Sequence s = Tweens::CreateSequence();
        s.AppendCallback([&calls] { ++calls; })
            .Append(Tweens::MoveLocal(go.GetTransform(), Vector3(1.0f, 2.0f, 3.0f), 0.2f))
            .AppendInterval(0.1f)
            .SetLoops(-1);
    }
    tweens->Update(0.016f, 0.016f); // first pass: any lazy growth happens here
    // Read after the setup and the first update, so only the 120 frames that follow are measured.
    const uint64_t before = g_allocations.load();
    for (int frame = 0; frame < 120; ++frame) tweens->Update(0.016f, 0.016f);
    EXPECT_EQ(g_allocations.load() - before, 0u);
    // Each sequence lasts 0.3 s and 121 updates cover 1.936 s, so its callback runs about 7 times,
    // some 140 calls in all. This proves the loops really ran during the count.
    EXPECT_GT(calls, 20 * 5);
    EXPECT_EQ(tweens->ActiveCount(), 60);
}

} // namespace
