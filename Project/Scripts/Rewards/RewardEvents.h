#pragma once
// What the rewards, the offer, the rate prompt and the ad timers report: one line each in the
// analytics file through the runtime's reporter (nothing when the run has none), and a debug line.
// They are the game's own events beside the menu and level events of the analytics hub.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class Runtime;
}

namespace Vordane::Analytics {

using RewardParameters = std::vector<std::pair<std::string, std::string>>;

// Events: "RewardClaimed" (reward: car or day, day, dollars), "OfferShown", "OfferTaken",
// "RewardedVideo" (placement, watched: yes or no), "AdBreak" (timer: ad_break or city_ads, shown:
// yes or no), "RatePromptShown" (entry), "Rated" (stars, opened: yes or no).
void ReportRewardEvent(const Platform::Runtime& runtime, std::string_view event, const RewardParameters& parameters = {});

inline std::string YesNo(bool value) { return value ? "yes" : "no"; }

} // namespace Vordane::Analytics
