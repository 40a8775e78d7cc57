/*
 * Takes scenes through loading, switching and shutdown, and watches which objects live and which
 * callbacks arrive. Scenes are registered as builder functions; a load request is made first and
 * the switch shows up once a frame has run. The tests observe this through object lookups by name,
 * references that turn false when their object dies, and counters or logs filled by components.
 */
#include <gtest/gtest.h>

#include "support/TestRuntime.h"

namespace {

using namespace Platform;

// The count is static and shared by every runtime in the process, so the exact values expected
// below rely on creations and destructions having balanced out before.
struct Marker : Component {
    static inline int alive = 0;
    void OnCreate() override { ++alive; }
    void OnDestroy() override { --alive; }
};

TEST(Scenes, AsyncLoadHoldsAtNinetyPercentUntilAllowedAndActivatesOnce) {
    TestSupport::TestRuntime t;
    int builds = 0;
    t.Load([](Scene& s) { s.CreateObject("Old").AddComponent<Marker>(); }, "First");
    t.runtime.RegisterScene("Second", [&](Scene& s) {
        ++builds;
        s.CreateObject("New").AddComponent<Marker>();
    });
    int activations = 0;
    // Subscribed after "First" is up, so only the switch to "Second" is counted.
    t.runtime.SceneActivated.Add([&](Scene&) { ++activations; });

    auto op = t.runtime.LoadSceneAsync("Second");
    ASSERT_TRUE(op);
    // Set before the first frame runs, or the load could finish before the hold is in place.
    op->SetAllowSceneActivation(false);
    int completed = 0;
    op->Completed.Add([&] { ++completed; });
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    t.Frames(5);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(t.runtime.ActiveSceneName(), "First");
    EXPECT_NE(t.runtime.Find("Old"), nullptr);
    EXPECT_EQ(Marker::alive, 1); // the new scene's objects are not alive yet

    op->SetAllowSceneActivation(true);
    t.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(t.runtime.ActiveSceneName(), "Second");
    EXPECT_EQ(t.runtime.Find("Old"), nullptr);
    EXPECT_NE(t.runtime.Find("New"), nullptr);
    // Further frames would expose a second build, activation or completion.
    t.Frames(3);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Marker::alive, 1);
}

TEST(Scenes, LeavingASceneKeepsOnlyPersistentObjects) {
    TestSupport::TestRuntime t;
    Ref<GameObject> kept, dropped;
    t.Load(
        [&](Scene& s) {
            GameObject& k = s.CreateObject("Kept");
            // Only the parent is marked persistent below; the child has to survive through it.
            // Scene B is empty, so finding "KeptChild" later cannot be B's doing.
            s.CreateObject("KeptChild", k);
            kept = &k;
            dropped = &s.CreateObject("Dropped");
        },
        "A");
    t.runtime.DontDestroyOnLoad(*kept);
    t.runtime.RegisterScene("B", [](Scene&) {});
    EXPECT_TRUE(t.runtime.LoadScene("B"));
    EXPECT_EQ(t.runtime.ActiveSceneName(), "A"); // switches at the start of the next frame
    t.Frame();
    EXPECT_EQ(t.runtime.ActiveSceneName(), "B");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_NE(t.runtime.Find("KeptChild"), nullptr);
    TestSupport::LogCapture log;
    EXPECT_FALSE(t.runtime.LoadScene("Nowhere"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Scenes, ShutdownDeliversQuitThenDestroys) {
    struct Quitter : Component {
        std::vector<std::string>* log;
        void OnApplicationQuit() override { log->push_back("quit"); }
        void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
        void OnDestroy() override { log->push_back("destroy"); }
    };
    // Declared outside the block because the runtime writes its last entries while it is being
    // destroyed at the closing brace.
    std::vector<std::string> log;
    {
        TestSupport::TestRuntime t;
        t.Load([&](Scene& s) { s.CreateObject("Q").AddComponent<Quitter>().log = &log; });
        t.runtime.SetPaused(true);
        // Repeating the current state must stay silent: three calls give one "pause" and one
        // "resume".
        t.runtime.SetPaused(true);
        t.runtime.SetPaused(false);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit", "destroy"}));
}

} // namespace
