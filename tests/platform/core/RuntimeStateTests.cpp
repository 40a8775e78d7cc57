// What the runtime owns: which runtime is current as runtimes come and go in any order, state that
// lives and dies with one runtime, and event hubs that report listeners a scene left behind.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/EventHubs.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;

TEST(RuntimeState, TheCurrentRuntimeNeverDanglesWhateverOrderRuntimesEndIn) {
    ManualClock clock;
    const Runtime* before = Runtime::Current();
    auto a = std::make_unique<Runtime>(clock);
    auto b = std::make_unique<Runtime>(clock);
    auto c = std::make_unique<Runtime>(clock);
    EXPECT_EQ(Runtime::Current(), c.get());
    b.reset(); // the middle one: the newest stays current
    EXPECT_EQ(Runtime::Current(), c.get());
    a.reset(); // the oldest, whose successor pointed back at it in the past
    EXPECT_EQ(Runtime::Current(), c.get());
    c.reset();
    EXPECT_EQ(Runtime::Current(), before); // not a freed runtime

    auto d = std::make_unique<Runtime>(clock);
    auto e = std::make_unique<Runtime>(clock);
    e.reset(); // newest first: back to the one before
    EXPECT_EQ(Runtime::Current(), d.get());
}

struct Counter {
    int value = 0;
};

struct Releaser : Component {
    bool* stateAlive = nullptr;
    void OnDestroy() override { *stateAlive = GetRuntime().State<Counter>().value == 7; }
};

TEST(RuntimeState, StateBelongsToOneRuntimeAndOutlivesItsScenes) {
    bool seenInOnDestroy = false;
    {
        TestSupport::TestRuntime one;
        TestSupport::TestRuntime two;
        one.runtime.State<Counter>().value = 7;
        EXPECT_EQ(two.runtime.State<Counter>().value, 0);
        one.runtime.SetScreenSize(800, 600);
        EXPECT_EQ(two.runtime.ScreenWidth(), Screen::DefaultWidth);
        one.Load([&](Scene& s) { s.CreateObject("r").AddComponent<Releaser>().stateAlive = &seenInOnDestroy; });
    }
    EXPECT_TRUE(seenInOnDestroy) << "a component's OnDestroy still reaches its runtime's state";
}

struct TestHub {
    static inline Event<> OnPing;
    static inline Event<int> OnValue;
    static size_t ListenerCount() { return CountListeners(OnPing, OnValue); }
    static void Reset() { ClearListeners(OnPing, OnValue); }
    static inline const HubRegistration registration{"TestHub", &ListenerCount, &Reset};
};

struct Forgetful : Component {
    void OnCreate() override { TestHub::OnPing.Add([] {}); } // never removed
};

struct Tidy : Component {
    Connection value;
    void OnCreate() override { value = TestHub::OnValue.Connect([](int) {}); }
};

TEST(RuntimeState, HubsReportTheListenersATornDownSceneLeftBehind) {
    {
        TestSupport::TestRuntime t;
        t.Load([](Scene& s) { s.CreateObject("tidy").AddComponent<Tidy>(); });
        EXPECT_EQ(TestHub::ListenerCount(), 1u);
        t.runtime.Shutdown();
        EXPECT_EQ(EventHubs::Leftovers(), "") << "a connection lets go with its component";
    }
    ManualClock clock;
    Runtime runtime(clock);
    runtime.RegisterScene("Leaky", [](Scene& s) { s.CreateObject("forgetful").AddComponent<Forgetful>(); });
    runtime.LoadScene("Leaky");
    runtime.RunFrame();
    runtime.Shutdown();
    EXPECT_EQ(EventHubs::Leftovers(), "TestHub 1");
    EventHubs::ResetAll();
    EXPECT_EQ(TestHub::ListenerCount(), 0u);
}

} // namespace
