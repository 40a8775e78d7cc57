#include "platform/net/HttpCheck.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Platform::Net {

struct HttpCheck::Request {
    HttpSettings settings;
    std::atomic<bool> running{false};
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    // Written once before done is set, read only after.
    bool succeeded = false;
    long status = 0;
    std::string error;

    std::mutex mutex; // the check's side below, read by the worker when it finishes
    bool abandoned = false;
    Runtime* notify = nullptr;
    std::function<void()> onDone;
    std::weak_ptr<bool> checkAlive;

    void Finish(bool ok, long code, std::string why) {
        succeeded = ok;
        status = code;
        error = std::move(why);
        running.store(false, std::memory_order_release);
        done.store(true, std::memory_order_release);
        // Under the lock: once the check has gone (and with it, maybe, the caller's objects that
        // `onDone` refers to), nothing is posted.
        std::lock_guard lock(mutex);
        if (abandoned || !notify || !onDone) return;
        notify->Post([alive = checkAlive, call = onDone] {
            if (alive.lock()) call();
        });
    }
};

namespace {

std::atomic<int> liveWorkers{0};

// Counts a worker from before its thread starts to the very end of its work.
class WorkerCount {
public:
    WorkerCount() { liveWorkers.fetch_add(1, std::memory_order_acq_rel); }
    WorkerCount(WorkerCount&& other) noexcept : counted_(std::exchange(other.counted_, false)) {}
    WorkerCount(const WorkerCount&) = delete;
    WorkerCount& operator=(const WorkerCount&) = delete;
    WorkerCount& operator=(WorkerCount&&) = delete;
    ~WorkerCount() {
        if (counted_) liveWorkers.fetch_sub(1, std::memory_order_acq_rel);
    }

private:
    bool counted_ = true;
};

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

void Run(const std::shared_ptr<HttpCheck::Request>& request, const std::string& url);

} // namespace

HttpCheck::HttpCheck(HttpSettings settings) : settings_(settings) {}

HttpCheck::~HttpCheck() {
    if (!request_) return;
    request_->cancel.store(true, std::memory_order_release);
    std::lock_guard lock(request_->mutex);
    request_->abandoned = true;
}

int HttpCheck::LiveWorkers() { return liveWorkers.load(std::memory_order_acquire); }

void HttpCheck::OnDone(Runtime& runtime, std::function<void()> done) {
    notify_ = &runtime;
    onDone_ = std::move(done);
    if (!request_) return;
    std::lock_guard lock(request_->mutex);
    request_->notify = notify_;
    request_->onDone = onDone_;
    request_->checkAlive = alive_;
}

bool HttpCheck::IsRunning() const { return request_ && request_->running.load(std::memory_order_acquire); }
bool HttpCheck::IsDone() const { return request_ && request_->done.load(std::memory_order_acquire); }
bool HttpCheck::Succeeded() const { return IsDone() && request_->succeeded; }
long HttpCheck::StatusCode() const { return IsDone() ? request_->status : 0; }

const std::string& HttpCheck::Error() const {
    static const std::string none;
    return IsDone() ? request_->error : none;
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
    // A fresh one each time: a finished worker may still be on its way out with the last one.
    auto request = std::make_shared<Request>();
    request->settings = settings_;
    request->notify = notify_;
    request->onDone = onDone_;
    request->checkAlive = alive_;
    request_ = request;
    if (!IsAcceptedUrl(url)) {
        Log::Error("HttpCheck: refused \"" + ForLog(url) + "\": only http:// and https:// addresses are fetched");
        request->Finish(false, 0, "refused address");
        return false;
    }
    GlobalInit();
    request->running.store(true, std::memory_order_release);
    // Detached: the worker owns its share of the request and is never waited for.
    std::thread([request, u = std::string(url), count = WorkerCount()] { Run(request, u); }).detach();
    return true;
}

namespace {

void Run(const std::shared_ptr<HttpCheck::Request>& request, const std::string& url) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        request->Finish(false, 0, "cannot start a request");
        return;
    }
    char message[CURL_ERROR_SIZE] = {};
    const long timeoutMs = long(std::clamp(request->settings.timeoutSeconds, 0.05, 600.0) * 1000.0);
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
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request->cancel);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "platform-net/1");
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        request->Finish(false, status, message[0] ? message : curl_easy_strerror(code));
    } else if (status >= 400) {
        request->Finish(false, status, "HTTP status " + std::to_string(status));
    } else {
        request->Finish(true, status, {});
    }
}

} // namespace

} // namespace Platform::Net
