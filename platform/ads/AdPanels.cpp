// The placeholders the simulated SDK draws: banner panels and full-screen cards, on one canvas of the
// persistent scene sorted above every game canvas, so scene switches keep them and nothing covers
// them. The names are fixed so input scripts can press them: "AdBanner", "AdCloseButton",
// "AdLearnMore".
#include <cmath>

#include "platform/ads/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace Platform::Ads {
namespace {

using Ui::RectTransform;

Ui::UiStyle BannerStyle() {
    Ui::UiStyle style;
    style.accent = {0.95f, 0.93f, 0.82f};
    style.onAccent = {0.2f, 0.18f, 0.1f};
    style.cornerRadius = 8.0f;
    style.fontSize = 30.0f;
    style.font = Ui::FontFace::Regular;
    return style;
}

std::string BannerText(BannerSize size) {
    return size == BannerSize::MediumRectangle ? "AD \xc2\xb7 simulated 300 \xc3\x97 250" : "AD \xc2\xb7 simulated banner 320 \xc3\x97 50";
}

std::string CountdownText(AdFormat format, int seconds) {
    return (format == AdFormat::Rewarded ? "Reward in " : "Closes in ") + std::to_string(seconds);
}

} // namespace

GameObject& Ads::EnsureCanvas() {
    if (GameObject* canvas = canvas_.Get()) return *canvas;
    GameObject& canvas = Ui::CreateCanvas(runtime_.PersistentScene(), "AdsCanvas", settings_.canvasSortOrder);
    canvas_ = &canvas;
    return canvas;
}

GameObject& Ads::BuildBannerPanel(BannerView& view) {
    GameObject& canvas = EnsureCanvas();
    Ui::Button& button = Ui::CreateButton(canvas, "AdBanner", BannerText(view.size_), BannerStyle());
    BannerView* target = &view;
    button.onClick.AddCall([this, target] {
        for (const auto& banner : banners_) {
            if (banner.get() != target) continue;
            const std::shared_ptr<BannerView> keep = banner;
            keep->Clicked.Raise();
            return;
        }
    });
    // Keys and pad never land on a banner: the focus stays on the game's own screen.
    button.GetGameObject().AddComponent<Ui::NavigationMark>().skip = true;
    view.panel_ = &button.GetGameObject();
    return button.GetGameObject();
}

void Ads::PlaceBannerPanel(const BannerView& view) const {
    GameObject* panel = view.panel_.Get();
    RectTransform* box = panel ? RectTransform::Of(*panel) : nullptr;
    if (!box) return;
    const Vector2 size = BannerView::CanvasSize(view.size_);
    switch (view.position_) {
    case BannerPosition::TopCenter: box->Place({0.5f, 1.0f}, {0.0f, 0.0f}, size); break;
    case BannerPosition::TopRight: box->Place({1.0f, 1.0f}, {0.0f, 0.0f}, size); break;
    case BannerPosition::BottomCenter: box->Place({0.5f, 0.0f}, {0.0f, 0.0f}, size); break;
    }
}

void Ads::BuildCard(FullScreenAd& ad) {
    RemoveCard();
    GameObject& canvas = EnsureCanvas();
    Scene& scene = canvas.GetScene();
    scene.BeginBuild();
    // The card takes every pointer: nothing of the game under it can be pressed.
    Ui::Image& card = Ui::CreateImage(canvas, "AdCard", Color{0.05f, 0.06f, 0.1f, 1.0f});
    RectTransform::Of(card.GetGameObject())->Stretch();
    GameObject& root = card.GetGameObject();

    const bool rewarded = ad.format_ == AdFormat::Rewarded;
    Ui::Label& title = Ui::CreateLabel(root, "AdTitle", rewarded ? "Rewarded video" : "Advertisement", 72.0f);
    RectTransform::Of(title.GetGameObject())->Place({0.5f, 0.5f}, {0.0f, 220.0f}, {1400.0f, 120.0f});
    Ui::Label& info = Ui::CreateLabel(root, "AdInfo", "Simulated ad \xc2\xb7 " + UnitId(ad.format_), 40.0f,
                                      Color{0.75f, 0.78f, 0.85f});
    RectTransform::Of(info.GetGameObject())->Place({0.5f, 0.5f}, {0.0f, 90.0f}, {1400.0f, 70.0f});
    shownCountdown_ = int(std::ceil(ad.endsAt_ - Now()));
    Ui::Label& countdown = Ui::CreateLabel(root, "AdCountdown", CountdownText(ad.format_, shownCountdown_), 56.0f);
    RectTransform::Of(countdown.GetGameObject())->Place({0.5f, 0.5f}, {0.0f, -40.0f}, {900.0f, 90.0f});
    countdown_ = &countdown;

    FullScreenAd* target = &ad;
    Ui::Button& close = Ui::CreateButton(root, "AdCloseButton", "Close");
    RectTransform::Of(close.GetGameObject())->Place({1.0f, 1.0f}, {-40.0f, -40.0f}, {260.0f, 110.0f});
    close.onClick.AddCall([this, target] { EndShow(*target, false); });
    // Escape or pad B closes the card; Enter or pad A closes it too (the focus starts there).
    auto& closeMark = close.GetGameObject().AddComponent<Ui::NavigationMark>();
    closeMark.first = true;
    closeMark.back = true;
    Ui::Button& more = Ui::CreateButton(root, "AdLearnMore", "Learn more");
    RectTransform::Of(more.GetGameObject())->Place({0.5f, 0.0f}, {0.0f, 80.0f}, {420.0f, 110.0f});
    more.onClick.AddCall([target] { target->Clicked.Raise(); });
    scene.EndBuild();
    card_ = &root;
}

void Ads::UpdateCard(const FullScreenAd& ad) {
    Ui::Label* label = countdown_.Get();
    const int seconds = int(std::ceil(ad.SecondsLeft()));
    if (!label || seconds == shownCountdown_) return;
    shownCountdown_ = seconds;
    label->SetText(CountdownText(ad.format_, seconds));
}

void Ads::RemoveCard() {
    if (GameObject* card = card_.Get()) {
        // Off at once, so a script looking for the close button this frame finds none.
        card->SetActive(false);
        runtime_.Destroy(*card);
    }
    card_.Reset();
    countdown_.Reset();
}

} // namespace Platform::Ads
