#include "Scripts/GameInitializer/InternetConnection.h"

#include <utility>

#include "Scripts/GameInitializer/GameInitializerUIEvents.h"
#include "Scripts/Services.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpCheck.h"

namespace Vordane {
namespace {

class HttpProbe final : public ConnectionProbe {
public:
    explicit HttpProbe(double timeoutSeconds) : check_(Platform::Net::HttpSettings{timeoutSeconds}) {}
    void Start(const std::string& url) override { check_.Start(url); }
    bool IsDone() const override { return check_.IsDone(); }
    bool Succeeded() const override { return check_.Succeeded(); }
    std::string Error() const override { return check_.Error(); }

private:
    // Destroyed with the routine: a check whose scene ends is abandoned at once, its request left to
    // stop on its worker and its answer dropped, so a scene switch or quitting never waits on it.
    Platform::Net::HttpCheck check_;
};

// Counts the check as running for as long as it is held.
class Running {
public:
    explicit Running(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() { Release(); }
    // Dropping the pointer makes a second call do nothing, so the destructor does not lower the
    // count again after an early release.
    void Release() {
        if (count_) --*count_;
        count_.reset();
    }

private:
    std::shared_ptr<int> count_;
};

} // namespace

ConnectionCheckSettings& InternetConnection::Settings(const Platform::Runtime& runtime) {
    return runtime.State<ConnectionCheckSettings>();
}

void InternetConnection::SetSite(Platform::Runtime& runtime, std::string url) { Settings(runtime).site = std::move(url); }

const std::string& InternetConnection::Site(const Platform::Runtime& runtime) { return Settings(runtime).site; }

ConnectionPrompt& InternetConnection::Prompt(const Platform::Runtime& runtime) { return runtime.State<ConnectionPrompt>(); }

bool InternetConnection::PointerQuiet(const Platform::Runtime& runtime) {
    return runtime.GetTime().UnscaledTime() - Prompt(runtime).pointerDownAt >= ConnectionPrompt::QuietSeconds;
}

void InternetConnection::Update() {
    const Platform::Input& input = GameInput(GetRuntime());
    if (input.GetMouseButton(0) || input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0) || input.TouchCount() > 0)
        Prompt(GetRuntime()).pointerDownAt = GetRuntime().GetTime().UnscaledTime();
}

// A count rather than a flag: if two checks overlap and one ends, this still reports true.
bool InternetConnection::IsChecking(const Platform::Runtime& runtime) { return *Settings(runtime).running > 0; }

Platform::Routine InternetConnection::CheckInternet(Platform::Runtime& runtime) {
    const ConnectionCheckSettings& settings = Settings(runtime);
    // Taken now: a change of settings applies to the next check.
    const std::string site = settings.site;
    const float settle = settings.settleSeconds;
    std::unique_ptr<ConnectionProbe> probe =
        settings.makeProbe ? settings.makeProbe() : std::make_unique<HttpProbe>(settings.timeoutSeconds);
    // Lives in the routine's frame, so a check stopped halfway also gives its count back.
    Running running(settings.running);

    probe->Start(site);
    // Capturing by reference is sound because probe stays in the routine's frame for the whole
    // wait.
    co_await Platform::WaitUntil([&probe] { return probe->IsDone(); });
    // The pause follows success and failure alike, so an offline answer after the 3-second default
    // timeout is announced about 5 seconds after the start.
    co_await Platform::WaitSeconds(settle);
    co_await Platform::EndOfFrame();

    // Over before it is announced, so a listener may start the next one.
    running.Release();
    if (probe->Succeeded()) {
        Platform::Log::Info("Connection check: online");
        GameInitializerUIEvents::SendHasConnection();
    } else {
        Platform::Log::Info("Connection check: offline (" + probe->Error() + ")");
        GameInitializerUIEvents::SendNoConnection();
    }
}

Platform::RoutineId InternetConnection::Check() { return StartRoutine(CheckInternet(GetRuntime())); }

} // namespace Vordane
