/*
 * Runs one libcurl GET at a time on a worker thread and publishes its outcome through atomic
 * flags. Start checks the address, clears the flags and launches Run, which blocks in libcurl and
 * ends in Finish; a refused address goes to Finish directly on the calling thread. The result
 * fields are plain members: Finish writes them before it sets done_, and the getters read them
 * only after seeing done_. Cancelling works through cancel_, which libcurl's progress callback
 * polls.
 */
#include "platform/net/HttpCheck.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Platform::Net {
namespace {

void GlobalInit() {
    // Not thread-safe in libcurl itself, so once, before any worker uses it; never cleaned up (the
    // process ends with it).
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl treats a count other than the full byte count as a write error, so the dropped body must
// be reported as consumed.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// A nonzero return makes libcurl abort the transfer, which then ends in Run as a failure.
int Progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(cancel)->load(std::memory_order_acquire) ? 1 : 0;
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

// The address as a log shows it: no user name or password, at most 200 characters.
std::string ForLog(std::string_view url) {
    std::string shown(url.substr(0, 200));
    const size_t scheme = shown.find("://");
    const size_t at = shown.find('@');
    if (scheme != std::string::npos && at != std::string::npos && at > scheme &&
        shown.find('/', scheme + 3) > at)
        shown.replace(scheme + 3, at - scheme - 3, "...");
    return shown;
}

} // namespace

HttpCheck::HttpCheck(HttpSettings settings) : settings_(settings) {}

HttpCheck::~HttpCheck() {
    // Cancel before joining, or the join could wait for the full timeout. The join is required
    // because the worker uses this object's members.
    cancel_.store(true, std::memory_order_release);
    if (worker_.joinable()) worker_.join();
}

// Finish reads both members without a lock, so call this while no request is running.
void HttpCheck::OnDone(Runtime& runtime, std::function<void()> done) {
    notify_ = &runtime;
    onDone_ = std::move(done);
}

const std::string& HttpCheck::Error() const {
    static const std::string none;
    // error_ may be being written by the worker until done_ is set, so an empty string stands in.
    return IsDone() ? error_ : none;
}

bool HttpCheck::IsAcceptedUrl(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "http://")) rest = 7;
    else if (StartsWithNoCase(url, "https://")) rest = 8;
    else return false;
    // A host must follow; nothing in the address may be a space or a control character.
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

bool HttpCheck::Start(std::string_view url) {
    if (IsRunning()) {
        Log::Warning("HttpCheck: a request is already running; " + ForLog(url) + " not started");
        return false;
    }
    // A finished worker stays joinable, and assigning over a joinable std::thread terminates the
    // process. Joining before the flags are reset also keeps the old worker's Finish from setting
    // done_ afterwards.
    if (worker_.joinable()) worker_.join();
    done_.store(false, std::memory_order_release);
    cancel_.store(false, std::memory_order_release);
    if (!IsAcceptedUrl(url)) {
        Log::Error("HttpCheck: refused \"" + ForLog(url) + "\": only http:// and https:// addresses are fetched");
        Finish(false, 0, "refused address");
        return false;
    }
    GlobalInit();
    // Set before the thread exists; otherwise a quick Finish could clear it first and leave it
    // stuck at true.
    running_.store(true, std::memory_order_release);
    // The thread owns a copy of the address, since the caller's view may not outlive this call.
    worker_ = std::thread([this, u = std::string(url)]() mutable { Run(std::move(u)); });
    return true;
}

void HttpCheck::Run(std::string url) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        Finish(false, 0, "cannot start a request");
        return;
    }
    char message[CURL_ERROR_SIZE] = {};
    // 3.0 becomes 3000 ms and 0 becomes 50 ms. The lower bound matters because libcurl reads a
    // timeout of 0 as no limit.
    const long timeoutMs = long(std::clamp(settings_.timeoutSeconds, 0.05, 600.0) * 1000.0);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // no SIGALRM from a worker thread
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel_);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "platform-net/1");
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must be read before cleanup frees the handle; it stays 0 if no response came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        Finish(false, status, message[0] ? message : curl_easy_strerror(code));
    } else if (status >= 400) {
        Finish(false, status, "HTTP status " + std::to_string(status));
    } else {
        Finish(true, status, {});
    }
}

void HttpCheck::Finish(bool succeeded, long status, std::string error) {
    succeeded_ = succeeded;
    status_ = status;
    error_ = std::move(error);
    running_.store(false, std::memory_order_release);
    // Last of the stores: a thread that sees done_ also sees the result fields and running_
    // already false, so it can call Start again at once.
    done_.store(true, std::memory_order_release);
    if (notify_ && onDone_) {
        // The weak pointer lets the posted call do nothing if this check has been destroyed before
        // it runs.
        std::weak_ptr<bool> alive = alive_;
        notify_->Post([alive, done = onDone_] {
            if (alive.lock()) done();
        });
    }
}

} // namespace Platform::Net
