#pragma once
// The boot flow's connectivity check: one GET of a plain public page, then, after a short pause so
// the boot screen does not flicker, GameInitializerUIEvents says whether the game is online. A check
// runs once; another one starts only when asked (at Start, or by the retry pop-up). The main thread
// never waits on the request: a check still under way when its scene ends is dropped unannounced.
//
// The address and the timing are the runtime's settings (the app may point the check elsewhere);
// tests replace the GET itself through the probe factory.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Platform {
class Runtime;
}

namespace Vordane {

// One request of the check: started once, then polled from the main thread.
class ConnectionProbe {
public:
    virtual ~ConnectionProbe() = default;
    virtual void Start(const std::string& url) = 0;
    virtual bool IsDone() const = 0;
    virtual bool Succeeded() const = 0; // valid once done
    virtual std::string Error() const = 0;
};

struct ConnectionCheckSettings {
    std::string site = "http://example.com/";
    double timeoutSeconds = 3.0; // the whole request
    float settleSeconds = 2.0f;  // game time between the answer and its announcement
    // Makes the request; empty: an HTTP GET on a worker thread.
    std::function<std::unique_ptr<ConnectionProbe>()> makeProbe;
    // Checks under way (shared with each running check, which may outlive a scene's teardown order).
    std::shared_ptr<int> running = std::make_shared<int>(0);
};

// What the player has said about the connection and when the pointer was last down, for the whole run.
struct ConnectionPrompt {
    // How long the pointer must have been free before a pop-up may appear.
    static constexpr double QuietSeconds = 0.4;

    bool playingOffline = false; // PLAY OFFLINE was pressed
    bool asked = false;          // the check under way was asked for by the player
    bool offline = false;        // what the last check found
    double pointerDownAt = -1e9; // unscaled time of the last frame with a press, a release or a touch
};

class InternetConnection : public Platform::Component {
public:
    static ConnectionCheckSettings& Settings(const Platform::Runtime& runtime);
    static void SetSite(Platform::Runtime& runtime, std::string url);
    static const std::string& Site(const Platform::Runtime& runtime);
    // True while a check is waiting for its answer or its announcement.
    static bool IsChecking(const Platform::Runtime& runtime);
    static ConnectionPrompt& Prompt(const Platform::Runtime& runtime);
    // True once the pointer has been free for QuietSeconds.
    static bool PointerQuiet(const Platform::Runtime& runtime);

    // The check as a routine; run it on a component whose object stays active until it ends.
    static Platform::Routine CheckInternet(Platform::Runtime& runtime);

    void Start() override { Check(); }
    // Notes the pointer: the object stays active while pop-ups come and go.
    void Update() override;
    // Starts a check on this component.
    Platform::RoutineId Check();
};

} // namespace Vordane
