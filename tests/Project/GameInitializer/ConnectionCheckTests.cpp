// The boot screen's connection check and its retry pop-up: the answer only after the pause, one
// request per check, a retry that comes back online, and the real GET against a closed local port.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Scripts/GameInitializer/GameInitializerUIEvents.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "Scripts/GameInitializer/RetryConnectionPopup.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using namespace Vordane;

// What the fake request answers, read live, so a test decides when it finishes.
struct ProbeScript {
    bool done = false;
    bool online = false;
    int started = 0;
    std::string url;
};

class FakeProbe final : public ConnectionProbe {
public:
    explicit FakeProbe(ProbeScript& script) : script_(script) {}
    void Start(const std::string& url) override {
        ++script_.started;
        script_.url = url;
    }
    bool IsDone() const override { return script_.done; }
    bool Succeeded() const override { return script_.online; }
    std::string Error() const override { return script_.online ? "" : "no route"; }

private:
    ProbeScript& script_;
};

class ConnectionCheckTest : public ::testing::Test {
protected:
    TestSupport::TestRuntime test;
    ProbeScript script;
    RetryConnectionPopup* popup = nullptr;
    int offline = 0, online = 0;
    ConnectionSet counting;

    ~ConnectionCheckTest() override { counting.Clear(); }

    void Build(bool fake = true) {
        if (fake) InternetConnection::Settings(test.runtime).makeProbe = [this] { return std::make_unique<FakeProbe>(script); };
        counting.Add(GameInitializerUIEvents::OnNoConnection.Connect([this] { ++offline; }));
        counting.Add(GameInitializerUIEvents::OnHasConnection.Connect([this] { ++online; }));
        test.Load([&](Scene& s) {
            auto& connection = s.CreateObject("Connection").AddComponent<InternetConnection>();
            popup = &s.CreateObject("RetryPopup").AddComponent<RetryConnectionPopup>();
            popup->runner = &connection;
        });
    }
    bool PopUpShown() const { return popup->GetGameObject().ActiveSelf(); }
    void Seconds(double seconds) { test.Frames(int(seconds / 0.25 + 0.5), 0.25); }
};

TEST_F(ConnectionCheckTest, OfflineShowsThePopUpOnlyAfterThePauseAndARetryOnlineHidesIt) {
    InternetConnection::SetSite(test.runtime, "http://status.test/ping");
    Build();
    EXPECT_FALSE(PopUpShown()) << "hidden at start";
    EXPECT_EQ(script.url, "http://status.test/ping");
    Seconds(5.0);
    EXPECT_EQ(offline + online, 0) << "nothing is said before the request is done";

    script.done = true;
    Seconds(1.75);
    EXPECT_EQ(offline, 0) << "still within the pause";
    EXPECT_FALSE(PopUpShown());
    Seconds(0.5);
    EXPECT_EQ(offline, 1);
    EXPECT_TRUE(PopUpShown());
    Seconds(10.0);
    EXPECT_EQ(script.started, 1) << "a check never repeats by itself";

    script = ProbeScript{};
    script.done = script.online = true;
    popup->Retry();
    popup->Retry(); // pressed twice: one check
    EXPECT_EQ(script.started, 1);
    Seconds(2.5);
    EXPECT_EQ(online, 1);
    EXPECT_FALSE(PopUpShown());
    EXPECT_EQ(offline, 1);

    // Hidden, it still listens.
    GameInitializerUIEvents::SendNoConnection();
    EXPECT_TRUE(PopUpShown());
}

TEST_F(ConnectionCheckTest, ClosedLocalPortReadsAsOffline) {
    InternetConnection::SetSite(test.runtime, "http://127.0.0.1:9/");
    InternetConnection::Settings(test.runtime).timeoutSeconds = 1.0;
    Build(/*fake=*/false);
    // The request runs on a worker thread; poll as the game would, with a generous bound.
    for (int i = 0; i < 400 && offline + online == 0; ++i) {
        test.Frame(0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(offline, 1);
    EXPECT_EQ(online, 0);
    EXPECT_TRUE(PopUpShown());
}

} // namespace
