// The HTTP check against servers on the loopback interface only: an answer, an error status, a
// refused connection, a server that never answers (the timeout), and addresses that are refused.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/HttpCheck.h"
#include "support/TestRuntime.h"

namespace {

using namespace Platform;
using namespace Platform::Net;

// A listening socket on 127.0.0.1 and a thread that serves one connection: it reads the request and
// sends `reply`, or with an empty reply holds the connection open without a word until stopped.
class LocalServer {
public:
    explicit LocalServer(std::string reply) : reply_(std::move(reply)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen on the loopback interface";
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    const std::string& Request() const { return request_; } // read once the check is done
    bool Received() const { return received_.load(); }      // the whole request has arrived

private:
    void Serve() {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        char buffer[1024];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request_.append(buffer, size_t(n));
        }
        received_ = true;
        if (!reply_.empty()) {
            (void)send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        } else {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(client);
    }

    std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> received_{false};
    std::string request_;
    std::thread thread_;
};

// Waits with a bound far above any timeout used here, so a request that would hang fails the test
// instead of the run.
template <class F>
bool WaitFor(F condition) {
    for (int i = 0; i < 2000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}
bool WaitDone(const HttpCheck& check) { return WaitFor([&] { return check.IsDone(); }); }

int ClosedLocalPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s); // nothing listens there now
    return ntohs(address.sin_port);
}

TEST(HttpCheck, SucceedsOnAnAnswerAndFailsOnAnErrorStatus) {
    struct Case {
        const char* reply;
        bool succeeds;
        long status;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok", true, 200},
        {"HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", true, 204},
        {"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false, 503},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        LocalServer server(c.reply);
        HttpCheck check;
        EXPECT_FALSE(check.IsDone());
        ASSERT_TRUE(check.Start(server.Url("/generate_204")));
        ASSERT_TRUE(WaitDone(check));
        EXPECT_FALSE(check.IsRunning());
        EXPECT_EQ(check.Succeeded(), c.succeeds);
        EXPECT_EQ(check.StatusCode(), c.status);
        EXPECT_EQ(check.Error().empty(), c.succeeds) << check.Error();
        EXPECT_EQ(server.Request().rfind("GET /generate_204 HTTP/1.1\r\n", 0), 0u) << server.Request();
    }
}

TEST(HttpCheck, FailsWithoutAServerAndOnSilenceWithinTheTimeout) {
    HttpCheck refused({0.5});
    ASSERT_TRUE(refused.Start("http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/"));
    ASSERT_TRUE(WaitDone(refused));
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_EQ(refused.StatusCode(), 0);
    EXPECT_FALSE(refused.Error().empty());

    // Accepts, reads the request and never answers: only the timeout ends it.
    LocalServer silent("");
    HttpCheck check({0.3});
    ASSERT_TRUE(check.Start(silent.Url()));
    EXPECT_TRUE(check.IsRunning());
    EXPECT_FALSE(check.Start(silent.Url())); // one at a time
    ASSERT_TRUE(WaitDone(check));
    EXPECT_FALSE(check.Succeeded());
    EXPECT_NE(check.Error().find("imed out"), std::string::npos) << check.Error();
}

TEST(HttpCheck, DestroyingARunningCheckCancelsIt) {
    LocalServer silent("");
    auto check = std::make_unique<HttpCheck>(HttpSettings{60.0});
    ASSERT_TRUE(check->Start(silent.Url()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // connected and waiting
    auto destroyed = std::async(std::launch::async, [&] { check.reset(); });
    // Without the cancel the worker would sit out its whole timeout.
    EXPECT_EQ(destroyed.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    destroyed.get();
}

TEST(HttpCheck, DestroyingAPendingCheckAbandonsItWithoutWaitingForTheWorker) {
    TestSupport::TestRuntime test;
    LocalServer silent("");
    const int before = HttpCheck::LiveWorkers();
    int calls = 0;
    {
        HttpCheck check({60.0});
        check.OnDone(test.runtime, [&] { ++calls; });
        ASSERT_TRUE(check.Start(silent.Url()));
        ASSERT_TRUE(WaitFor([&] { return silent.Received(); })); // the worker now waits on the answer
        EXPECT_EQ(HttpCheck::LiveWorkers(), before + 1);
    }
    // Not joined: the worker was still waiting on the silent server when the check went.
    EXPECT_EQ(HttpCheck::LiveWorkers(), before + 1);
    // Told to stop, it ends by itself, long before its timeout, and its answer goes nowhere.
    ASSERT_TRUE(WaitFor([&] { return HttpCheck::LiveWorkers() == before; }));
    test.Frames(2);
    EXPECT_EQ(calls, 0);
}

TEST(HttpCheck, RefusesAddressesThatAreNotHttp) {
    TestSupport::LogCapture log;
    for (const char* url : {"ftp://127.0.0.1/", "file:///etc/passwd", "gopher://127.0.0.1", "javascript:alert(1)",
                            "", "http:/127.0.0.1/", "http:///path", "http://", "httpx://127.0.0.1/",
                            "http://127.0.0.1/a b", "http://127.0.0.1/;$(reboot)\n", " http://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        HttpCheck check;
        EXPECT_FALSE(check.Start(url));
        // Refused at once as a failure, so a caller waiting on it goes on.
        EXPECT_TRUE(check.IsDone());
        EXPECT_FALSE(check.Succeeded());
        EXPECT_FALSE(check.IsRunning());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 12);
    EXPECT_TRUE(HttpCheck::IsAcceptedUrl("HTTPS://example.org/page?x=1"));
}

TEST(HttpCheck, RedirectsOnlyToHttp) {
    LocalServer server("HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
    HttpCheck check;
    ASSERT_TRUE(check.Start(server.Url()));
    ASSERT_TRUE(WaitDone(check));
    EXPECT_FALSE(check.Succeeded());
}

TEST(HttpCheck, PostsItsCompletionToTheMainThread) {
    TestSupport::TestRuntime test;
    LocalServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    HttpCheck check;
    int calls = 0;
    std::thread::id ranOn;
    check.OnDone(test.runtime, [&] {
        ++calls;
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(check.Start("HTTP://127.0.0.1:" + server.Url().substr(17)));
    ASSERT_TRUE(WaitDone(check));
    EXPECT_EQ(calls, 0); // not from the worker
    test.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(check.Succeeded());
}

} // namespace
