/*
 * Turns the game's button and checkpoint signals into the reporter's event names plus string
 * parameters. The constructor fills three lookup tables, Start connects the listeners to the hub,
 * and each listener then looks up its enum value, writes a log line and hands the event to Report.
 * A value with no table entry is dropped before either output. OnDestroy ends the listening.
 */
#include "Scripts/Analytics/FlurryInitializator.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Vordane::Analytics {

using Platform::Log;
using Platform::Analytics::AnalyticsReporter;
using Platform::Analytics::EventParameters;

namespace {

const char* OnOff(bool on) { return on ? "on" : "off"; }

} // namespace

// The loop casts every integer from 0 to PlayOnline, so it relies on that range being valid
// buttons. A button numbered after PlayOnline gets no entry, and its presses are ignored.
FlurryInitializator::FlurryInitializator() {
    // Every menu button is one item the player looked at; the result screens' buttons and the
    // gameplay moments map to the reporter's nearest predefined events.
    for (int i = 0; i <= int(SingleEventButtons::PlayOnline); ++i) _singleEvents[SingleEventButtons(i)] = "ItemViewed";
    _multipleEvents = {
        {MultipleEventButtons::LevelCompleted, "LevelCompleted"},
        {MultipleEventButtons::DoubleMoney, "AdClick"},
        {MultipleEventButtons::NoThanks, "AdSkipped"},
        {MultipleEventButtons::ContinueRace, "AdRewarded"},
    };
    _gameplayEvents = {{MultipleGameplayEvents::CheckpointPassed, "ScorePosted"}};
}

void FlurryInitializator::Start() {
    _subscriptions.Add(AnalyticsEvents::OnSingleEventButtonClicked.Connect(this, &FlurryInitializator::LogSingleEventButton));
    _subscriptions.Add(
        AnalyticsEvents::OnMultipleEventButtonClicked.Connect(this, &FlurryInitializator::LogMultipleEventsButton));
    _subscriptions.Add(AnalyticsEvents::CheckpointPassed.Connect(this, &FlurryInitializator::LogCheckpointPassed));

    // Used only to word the start message. Report looks the service up again for each event, so
    // nothing here caches the pointer.
    const AnalyticsReporter* reporter = GetRuntime().GetService<AnalyticsReporter>();
    if (!reporter) {
        Log::Info("Analytics: no reporter on this runtime; events go to the debug log only");
    } else {
        Log::Info(std::string("Analytics: session started (crash reporting ") + OnOff(options.crashReporting) +
                  ", logging " + OnOff(options.logging) + ", in-app messaging " + OnOff(options.inAppMessaging) +
                  (reporter->HasApiKey() ? ")" : "; no API key set)"));
    }
    // Set with or without a reporter, and not reset in OnDestroy.
    _started = true;
}

// The connections were made with this object's pointer, so they must not outlive it.
void FlurryInitializator::OnDestroy() { _subscriptions.Clear(); }

void FlurryInitializator::Report(const std::string& event, const EventParameters& parameters) const {
    if (AnalyticsReporter* reporter = GetRuntime().GetService<AnalyticsReporter>()) reporter->LogEvent(event, parameters);
}

void FlurryInitializator::LogSingleEventButton(SingleEventButtons button) {
    const auto found = _singleEvents.find(button);
    if (found == _singleEvents.end()) return;
    const std::string number = std::to_string(int(button));
    const std::string name(NameOf(button));
    Log::Info("SingleEvent / " + name + " / " + number);
    // The id is the enum's number, so reordering the buttons changes the ids reported: the button
    // with value 0 sends item_id "0".
    Report(found->second, {{"item_id", number}, {"item_name", name}});
}

void FlurryInitializator::LogMultipleEventsButton(int levelId, MultipleEventButtons button) {
    const auto found = _multipleEvents.find(button);
    if (found == _multipleEvents.end()) return;
    const std::string level = std::to_string(levelId);
    Log::Info("MultipleEvent / " + found->second + " / " + level);
    // Level 7 completed sends LevelCompleted with both fields "7".
    Report(found->second, {{"level_number", level}, {"level_name", level}});
}

void FlurryInitializator::LogCheckpointPassed(int levelId, int checkpointId, MultipleGameplayEvents event) {
    const auto found = _gameplayEvents.find(event);
    if (found == _gameplayEvents.end()) return;
    const std::string step = std::to_string(checkpointId);
    Log::Info("Gameplay event/<color=red>" + found->second + "/" + step + "</color>");
    // Checkpoint 3 of level 7 sends level_number "7" and step_number "3"; the log line above
    // carries only the 3.
    Report(found->second, {{"level_number", std::to_string(levelId)}, {"step_number", step}});
}

} // namespace Vordane::Analytics
