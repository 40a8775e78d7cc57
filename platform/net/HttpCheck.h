#pragma once
// One HTTP GET on a worker thread, for a connectivity check: start it, then poll IsDone() from the
// main thread (or have OnDone's call posted to it). The body is read and dropped. Only http:// and
// https:// addresses are taken, redirects included; no shell, no other scheme. It succeeds when a
// response with a status below 400 arrives within the timeout; anything else (no response, refused
// connection, timeout, an error status) is a failure with a reason.
//
// Nothing here ever waits for the worker: destroying a running check (its scene ending, the game
// quitting) abandons it at once. Its answer is dropped (OnDone's call is never made) and the worker,
// told to stop, finishes by itself within about a second, holding only the state it shares with
// the check, never the check itself.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

    // Each later completion also runs `done` on the runtime's main thread (at the start of the frame
    // after it), unless the check is destroyed first. The runtime must outlive this check.
    void OnDone(Runtime& runtime, std::function<void()> done);

    // Starts the request. A refused address (not http or https) logs an error and completes at once
    // as a failure, so a caller waiting on IsDone() goes on; false then. False and no change while a
    // request is running.
    bool Start(std::string_view url);
    // Whether Start takes this address: http:// or https://, any letter case, and a host.
    static bool IsAcceptedUrl(std::string_view url);

    bool IsRunning() const;
    bool IsDone() const;
    // Valid once done.
    bool Succeeded() const;
    long StatusCode() const;        // 0: no response
    const std::string& Error() const; // empty on success

    // Workers of this process still running, abandoned ones included: they end by themselves.
    static int LiveWorkers();

    // One request and what it found; shared by the check and its worker.
    struct Request;

private:
    HttpSettings settings_;
    std::shared_ptr<Request> request_; // the latest one started; null before the first
    Runtime* notify_ = nullptr;
    std::function<void()> onDone_;
    // Expires with the check: a completion posted before it went is dropped when its frame comes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Platform::Net
