#pragma once
// The race-type window's ONLINE button as the way into the online mode: its press (after the report
// of the play) and its "NEW" badge ("OnlineNewBadge") until the installation's first visit.
namespace Platform::Ui {
class Button;
}
namespace Vordane::Scenes {
class SceneLoader;
}
namespace Vordane::Analytics {
class OnlineButton;
}

namespace Vordane {

void BuildOnlineEntry(Platform::Ui::Button& online, Scenes::SceneLoader& loader, Analytics::OnlineButton& report);

} // namespace Vordane
