// The boot screen's connection check and its retry pop-up: the answer only after the pause, one
// request per check, a retry that comes back online, and the real GET against a closed local port.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Scripts/GameInitializer/GameInitializerUIEvents.h"
#include "Scripts/GameInitializer/InternetConnection.h"
#include "Scripts/GameInitializer/RetryConnectionPopup.h"
#include "platform/net/HttpCheck.h"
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

// A server on the loopback interface that takes the request and never says a word.
class SilentServer {
public:
    SilentServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen on the loopback interface";
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (client_ >= 0) close(client_);
        close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Accepts the check's connection and reads its request; true once all of it has arrived.
    bool TakeRequest() {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 10000) != 1) return false;
        client_ = accept(listener_, nullptr, nullptr);
        std::string request;
        char buffer[1024];
        while (client_ >= 0 && request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(client_, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            request.append(buffer, size_t(n));
        }
        return client_ >= 0;
    }

private:
    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

TEST_F(ConnectionCheckTest, LeavingTheSceneDuringACheckNeverWaitsForItAndDropsItsAnswer) {
    SilentServer silent;
    InternetConnection::SetSite(test.runtime, silent.Url());
    InternetConnection::Settings(test.runtime).timeoutSeconds = 60.0;
    const int workers = Net::HttpCheck::LiveWorkers();
    Build(/*fake=*/false);
    ASSERT_TRUE(silent.TakeRequest());
    EXPECT_TRUE(InternetConnection::IsChecking(test.runtime));

    // The switch's frame ends the check's routine with the scene; the worker is not waited for.
    test.runtime.RegisterScene("City", [](Scene& s) { s.CreateObject("Road"); });
    test.runtime.LoadScene("City");
    test.Frame();
    EXPECT_EQ(test.runtime.ActiveScene()->Name(), "City");
    EXPECT_FALSE(InternetConnection::IsChecking(test.runtime));
    EXPECT_EQ(Net::HttpCheck::LiveWorkers(), workers + 1) << "still waiting on the server, on its own";

    // It stops by itself; its answer is never announced.
    for (int i = 0; i < 1000 && Net::HttpCheck::LiveWorkers() > workers; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Net::HttpCheck::LiveWorkers(), workers);
    test.Frames(3);
    EXPECT_EQ(offline + online, 0);
}

} // namespace
