#pragma once
// One HTTP GET on a worker thread, for a connectivity check: start it, then poll IsDone() from the
// main thread (or have OnDone's call posted to it). The body is read and dropped. Only http:// and
// https:// addresses are taken, redirects included; no shell, no other scheme. It succeeds when a
// response with a status below 400 arrives within the timeout; anything else (no response, refused
// connection, timeout, an error status) is a failure with a reason.
//
// Destroying a running check cancels it; the worker stops within a fraction of a second.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace Platform {
class Runtime;
}

namespace Platform::Net {

struct HttpSettings {
    double timeoutSeconds = 3.0; // the whole request, connection included
};

class HttpCheck {
public:
    explicit HttpCheck(HttpSettings settings = {});
    HttpCheck(const HttpCheck&) = delete;
    HttpCheck& operator=(const HttpCheck&) = delete;
    ~HttpCheck();

    // The next completion also runs `done` on the runtime's main thread (at the start of the frame
    // after it). The runtime must outlive this check.
    void OnDone(Runtime& runtime, std::function<void()> done);

    // Starts the request. A refused address (not http or https) logs an error and completes at once
    // as a failure, so a caller waiting on IsDone() goes on; false then. False and no change while a
    // request is running.
    bool Start(std::string_view url);
    // Whether Start takes this address: http:// or https://, any letter case, and a host.
    static bool IsAcceptedUrl(std::string_view url);

    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Valid once done.
    bool Succeeded() const { return IsDone() && succeeded_; }
    long StatusCode() const { return IsDone() ? status_ : 0; } // 0: no response
    const std::string& Error() const;                          // empty on success

private:
    void Run(std::string url);
    void Finish(bool succeeded, long status, std::string error);

    HttpSettings settings_;
    std::thread worker_;
    std::atomic<bool> running_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    bool succeeded_ = false;
    long status_ = 0;
    std::string error_;

    Runtime* notify_ = nullptr;
    std::function<void()> onDone_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Platform::Net
