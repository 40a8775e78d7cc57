#pragma once
// The garage's screens, each a short builder: the main screen (wallet pills, the car's name and
// arrows, the lock overlay, the stats panel, the bottom bar with the tuning buttons, the play button),
// the upgrade window, the customisation menu's frame, the purchase pop-ups and the connection check.
namespace Platform {
class Scene;
class GameObject;
}
namespace Platform::Ui {
class Button;
}
namespace Vordane::Ads {
class AdInitializator;
}
namespace Vordane::Scenes {
class SceneLoader;
}
namespace Vordane::Menu {
class CarSelection;
class BuyCarButton;
class NotEnoughMoneyPopup;
class ConfirmPurchasePopUp;
} // namespace Vordane::Menu

namespace Vordane {

struct GarageScreens {
    Menu::CarSelection* roster = nullptr;
    Scenes::SceneLoader* loader = nullptr;
    // Filled by BuildGarageScreens for the pop-ups.
    Menu::BuyCarButton* buyCar = nullptr;
    Platform::GameObject* mainArea = nullptr; // the main screen's safe area (hidden while a window is open)
    Platform::GameObject* tuningBar = nullptr; // the bottom bar's strip of buttons (UPGRADE, CUSTOMISE, ...)
};

void BuildGarageScreens(Platform::Scene& scene, GarageScreens& screens);
// A window of the tuning area, hidden: a right-hand panel with its title and the header's back button.
Platform::GameObject& TuningWindow(Platform::GameObject& area, const char* name, const char* title, const char* backName,
                                   Platform::Ui::Button*& backOut);
void BuildPurchasePopUps(Platform::Scene& scene, GarageScreens& screens);
void BuildConnectionCheck(Platform::Scene& scene, GarageScreens& screens);

} // namespace Vordane
