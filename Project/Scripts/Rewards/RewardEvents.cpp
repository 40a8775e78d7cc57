/*
 * Writes a reward event as one log line, such as "RewardEvent / Rated / stars=4 / opened=yes",
 * then passes the same event to the runtime's analytics reporter when there is one.
 */
#include "Scripts/Rewards/RewardEvents.h"

#include "platform/analytics/AnalyticsReporter.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Vordane::Analytics {

void ReportRewardEvent(const Platform::Runtime& runtime, std::string_view event, const RewardParameters& parameters) {
    std::string line = "RewardEvent / " + std::string(event);
    for (const auto& [key, value] : parameters) line += " / " + key + "=" + value;
    Platform::Log::Info(line);
    if (auto* reporter = runtime.GetService<Platform::Analytics::AnalyticsReporter>()) reporter->LogEvent(event, parameters);
}

} // namespace Vordane::Analytics
