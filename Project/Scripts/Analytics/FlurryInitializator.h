#pragma once
// The analytics session of a scene: from Start to its destruction it reports what the analytics hub
// hears through the runtime's reporter, each game event under one of the reporter's predefined
// event names. Without a reporter on the runtime the events only reach the debug log. The API key
// is the reporter's own setting; the game never holds or logs it.
#include <map>
#include <string>

#include "Scripts/Analytics/AnalyticsEvents.h"
#include "platform/analytics/AnalyticsReporter.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Vordane::Analytics {

enum class AnalyticsLogLevel { Verbose, Debug, Info, Warning, Error };

// How the session is started; kept as given (the local reporter has no switch for them).
struct AnalyticsSessionOptions {
    bool crashReporting = true;
    bool logging = true;
    AnalyticsLogLevel logLevel = AnalyticsLogLevel::Verbose;
    bool inAppMessaging = true;
};

class FlurryInitializator : public Platform::Component {
public:
    AnalyticsSessionOptions options;

    FlurryInitializator();

    void Start() override;
    void OnDestroy() override;

    // The hub's listeners; nothing calls them directly.
    void LogSingleEventButton(SingleEventButtons button);
    void LogMultipleEventsButton(int levelId, MultipleEventButtons button);
    void LogCheckpointPassed(int levelId, int checkpointId, MultipleGameplayEvents event);

    bool IsStarted() const { return _started; }

private:
    // Writes the event through the reporter, if the runtime has one.
    void Report(const std::string& event, const Platform::Analytics::EventParameters& parameters) const;

    std::map<SingleEventButtons, std::string> _singleEvents;
    std::map<MultipleEventButtons, std::string> _multipleEvents;
    std::map<MultipleGameplayEvents, std::string> _gameplayEvents;
    bool _started = false;
    Platform::ConnectionSet _subscriptions;
};

} // namespace Vordane::Analytics
