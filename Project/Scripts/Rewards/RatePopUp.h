#pragma once
// The rate prompt: open on one chosen garage entry of each run (the third by default) until the game
// is rated; the player picks one to five stars and presses rate. A rating above the minimum opens the
// game's page through the link opener: on the desktop the web address of the runtime's setting
// (`--rate-page`), never a browser of a test's own (tests record the opener).
#include <string>
#include <string_view>
#include <vector>

#include "Saves/SaveKeys.h"
#include "Scripts/Menu/MenuUIEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"

namespace Platform {
class Runtime;
}
namespace Platform::Ui {
class Image;
}

namespace Vordane::Menu {

// The game's page, a setting of the runtime; the default is the game's site.
struct RatePage {
    static constexpr std::string_view DefaultAddress = "https://vordane.example/city-drive";
    static void Set(Platform::Runtime& runtime, std::string address);
    static const std::string& Of(const Platform::Runtime& runtime);
};

class Star : public Platform::Component {
public:
    Platform::Color _defaultStar{1.0f, 1.0f, 1.0f, 0.25f};
    Platform::Color _activeStar{1.0f, 0.82f, 0.3f};
    int _starNumber = 1;

    void Start() override { SetActive(false); }
    void SendNumber() { MenuUIEvents::SendStarChanged(_starNumber); }
    void SetActive(bool active);
    bool IsLit() const { return _lit; }

private:
    bool _lit = false;
};

class RatePopUp : public Platform::Component {
public:
    static constexpr std::string_view Rated = IsRatedKey;
    static constexpr std::string_view GarageReturns = GarageReturnsKey;

    // Shown on the chosen entry, hidden on the others (the scene may build it either way).
    Platform::Ref<Platform::GameObject> _ratePanel;
    int _garageReturns = 2;
    std::vector<Platform::Ref<Star>> _stars;

    void OnCreate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void CloseRatePage();
    void SetStars(int count);
    int EntryNumber() const { return _returnToMainScreenCount; }

private:
    void StoreCount();
    void HidePanel();

    bool _isRated = false;
    bool _quitting = false;
    int _returnToMainScreenCount = 0;
    Platform::Connection _starChanged;
};

class RateButton : public Platform::Component {
public:
    static constexpr std::string_view FirstLaunchPref = IsFirstLaunchKey;
    int _minimumStarsAmount = 3;

    void OnCreate() override;
    void OnDestroy() override { _starChanged.Disconnect(); }

    void SetStars(int count) { _stars = count; }
    void OpenRatePage();

private:
    int _stars = 0;
    Platform::Connection _starChanged;
};

} // namespace Vordane::Menu
