/*
 * Turns a finished button into the way into the online mode: it adds a hidden badge and an
 * OnlineEntry component, then routes the click to that component's Press.
 */
#include "Content/Garage/OnlineEntryButton.h"

#include "Content/Style/Layout.h"
#include "Scripts/Analytics/OnlineButton.h"
#include "Scripts/Online/OnlineEntry.h"
#include "Scripts/Scenes/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Vordane {

void BuildOnlineEntry(Platform::Ui::Button& online, Scenes::SceneLoader& loader, Analytics::OnlineButton& report) {
    Platform::GameObject& button = online.GetGameObject();
    Platform::Ui::Image& badge = Kit::Plate(button, "OnlineNewBadge", Style::Hero, 18, {1, 1}, {-20, -16}, {110, 44});
    Kit::Text(badge.GetGameObject(), "OnlineNewText", "NEW", Style::Type::Small, Style::Text, true);
    // Starts hidden; OnlineEntry receives the badge below and is left to show it.
    badge.GetGameObject().SetActive(false);
    auto& entry = button.AddComponent<Online::OnlineEntry>();
    entry.loader = &loader;
    entry.report = &report;
    entry.newBadge = &badge.GetGameObject();
    // Connected last, when the loader, report and badge are all in place.
    online.onClick.AddCall(&entry, &Online::OnlineEntry::Press);
}

} // namespace Vordane
