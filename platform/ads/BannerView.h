#pragma once
// One banner of the simulated SDK. It loads after the SDK's load time and is drawn, while shown and
// loaded, as a labelled placeholder panel at its screen position. Made by Ads::CreateBanner; main
// thread only. A view outlives its SDK harmlessly: every call on it then does nothing.
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

namespace Platform {
class GameObject;
}

namespace Platform::Ads {

class Ads;

class BannerView {
public:
    Event<> Loaded;
    Event<AdError> LoadFailed;
    Event<> Clicked;

    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    ~BannerView();

    BannerSize Size() const { return size_; }
    BannerPosition Position() const { return position_; }
    void SetPosition(BannerPosition position);
    // Shown or hidden by the game; the panel appears once the banner has loaded as well.
    void Show();
    void Hide();
    bool IsShown() const { return shown_; }
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool IsVisible() const { return shown_ && IsLoaded(); }
    // Removes the panel; the view stays a dead handle.
    void Destroy();

    // The placeholder's size in canvas units (1920 × 1080 reference).
    static Vector2 CanvasSize(BannerSize size);
    // The panel's object while it exists (for scripts and tests), else null.
    GameObject* Panel() const;

private:
    friend class Ads;
    enum class State { Loading, Loaded, Failed, Destroyed };
    BannerView(Ads& owner, BannerSize size, BannerPosition position) : owner_(&owner), size_(size), position_(position) {}
    void Sync();

    Ads* owner_;
    BannerSize size_;
    BannerPosition position_;
    State state_ = State::Loading;
    AdOutcome outcome_ = AdOutcome::Ready;
    double readyAt_ = 0.0;
    bool shown_ = false;
    Ref<GameObject> panel_;
};

} // namespace Platform::Ads
