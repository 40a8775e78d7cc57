/*
 * Adds to a scene the objects that switch it for another: the loader, the analytics object, and an
 * owner that carries the ads, the transition and an animator. The shutter lies on a canvas of its
 * own, and the animator on the owner reaches it only through an opacity callback. The transition
 * is handed the animator and, where the options ask for it, the parts of a loading screen that
 * stays inactive until the transition reports that loading has started.
 */
#include "Content/Shell/SceneShell.h"
#include "Content/Style/Layout.h"

#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Analytics/FlurryInitializator.h"
#include "Scripts/Scenes/SceneLoader.h"
#include "Scripts/Scenes/SceneTransition.h"
#include "Scripts/Scenes/SmoothLoader.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationMark.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;
using namespace Platform::Ui;

// Above every game screen, below the ads SDK's cards (they come during the switch, over the shutter).
constexpr int ShutterSortOrder = 20000;

// Fills the transition's loading fields, which are set nowhere else here, so a scene built without
// this screen leaves them at their defaults.
void BuildLoadingScreen(GameObject& canvas, Scenes::SceneTransition& transition, const SceneShellOptions& options) {
    GameObject& screen = CreateBox(canvas, "LoadingScreen").GetGameObject();
    RectTransform::Of(screen)->Stretch();
    Image& backdrop = CreateImage(screen, "LoadingBackdrop", Style::Night);
    backdrop.raycastTarget = true; // nothing behind the loading screen takes a press
    // The screen's input goes nowhere: no control on it takes the focus.
    screen.AddComponent<NavigationMark>().skip = true;

    Label& title = Kit::Text(screen, "LoadingText", "", Style::Type::Title, Style::Text, true);
    RectTransform::Of(title.GetGameObject())->Place({0.5f, 0.5f}, {0, 90}, {1400, 110});

    UiStyle meter;
    meter.accent = Style::Primary;
    meter.track = Style::Track;
    Slider& bar = CreateSlider(screen, "LoadingBar", 0.0f, 1.0f, 0.0f, meter);
    // The bar only shows progress: it takes no input, and its handle is hidden below.
    bar.interactable = false;
    RectTransform::Of(bar.GetGameObject())->Place({0.5f, 0.5f}, {0, -40}, {900, 40});
    if (Transform* handle = bar.GetGameObject().GetTransform().Find("Handle Slide Area")) handle->GetGameObject().SetActive(false);

    Label& hint = Kit::Text(screen, "LoadingHint", "Tip: Down brakes, then reverses once the car stands still", 34.0f,
                            Style::Quiet);
    RectTransform::Of(hint.GetGameObject())->Place({0.5f, 0.0f}, {0, 120}, {1600, 60});

    // The loader is given the bar and the transition is given the loader, so progress reaches the
    // bar by way of the loader.
    auto& loader = screen.AddComponent<Scenes::SmoothLoader>();
    loader._progressBar = &bar;
    transition._loader = &loader;
    transition._trackLoadingProgress = true;
    transition._loadingScene = &title;
    transition._loadingTemplate = options.loadingTemplate;
    Ref<GameObject> shown(&screen);
    // Holds a Ref rather than the reference, so an event that comes after the screen is destroyed
    // does nothing.
    transition._sceneLoaderStarted.AddCall([shown] {
        if (GameObject* go = shown.Get()) go->SetActive(true);
    });
    // Hidden last, once all is wired; the call added above is what brings it back.
    screen.SetActive(false);
}

void BuildShutter(Scene& scene, GameObject& owner, Scenes::SceneTransition& transition, const SceneShellOptions& options) {
    GameObject& canvas = CreateCanvas(scene, "TransitionCanvas", ShutterSortOrder);
    GameObject& shutter = CreateBox(canvas, "Shutter").GetGameObject();
    RectTransform::Of(shutter)->Stretch();
    auto& group = shutter.AddComponent<OpacityGroup>();
    // Starts clear and lets presses through, the same as the animator's default state "Opened".
    group.Set(0.0f, false);
    // No name on it: it fades over the boot screen's own title and over a level's first countdown.
    CreateImage(shutter, "ShutterPanel", Style::Night);
    Image& stripe = CreateImage(shutter, "ShutterStripe", Style::Primary);
    RectTransform::Of(stripe.GetGameObject())->Place({0.5f, 0.5f}, {0, -70}, {420, 8});

    // Opacity drives the shutter; while it covers the screen nothing behind it takes a press.
    auto& animator = owner.AddComponent<Animator>();
    animator.unscaledTime = true; // a switch from a paused game still runs
    // The states form a loop: Opened, closing, Closed, opening, and Opened again. The two moving
    // states last ShutterSeconds, and the two resting ones hold a single opacity key, 0 or 1.
    animator.defaultState = "Opened";
    animator.AddState("Opened").OpacityKey(0.0f, 0.0f);
    // The key at the end has to equal the resting state that follows, or the shutter would jump
    // when the state changes: closing ends at 1, as "Closed" holds, and opening ends at 0, as
    // "Opened" holds.
    animator.AddState(std::string(Scenes::SceneTransition::SceneClosingTrigger), ShutterSeconds)
        .OpacityKey(0.0f, 0.0f)
        .OpacityKey(ShutterSeconds, 1.0f);
    animator.AddState("Closed").OpacityKey(0.0f, 1.0f);
    animator.AddState(std::string(Scenes::SceneTransition::SceneOpeningTrigger), ShutterSeconds)
        .OpacityKey(0.0f, 1.0f)
        .OpacityKey(ShutterSeconds, 0.0f);
    // The transition's trigger constants serve as both trigger name and state name, so each
    // trigger leads to the state of the same name.
    animator.AddTransition(std::string(Scenes::SceneTransition::SceneClosingTrigger),
                           std::string(Scenes::SceneTransition::SceneClosingTrigger));
    animator.AddTransition(std::string(Scenes::SceneTransition::SceneOpeningTrigger),
                           std::string(Scenes::SceneTransition::SceneOpeningTrigger));
    // The moving states need no second trigger: each passes on to its resting state by its exit.
    animator.AddExit(std::string(Scenes::SceneTransition::SceneClosingTrigger), "Closed");
    animator.AddExit(std::string(Scenes::SceneTransition::SceneOpeningTrigger), "Opened");
    // Opacity and blocking are set together: an alpha of 0.5 blocks presses, while 0.01 or less
    // lets them through, so a shutter that has faded out does not hold up the screen.
    animator.opacity = [g = Ref<OpacityGroup>(&group)](float alpha) {
        if (OpacityGroup* shutterGroup = g.Get()) shutterGroup->Set(alpha, alpha > 0.01f);
    };
    transition._animator = &animator;

    if (options.loadingScreen) BuildLoadingScreen(canvas, transition, options);
}

} // namespace

// The returned pointers refer to components on the scene's own objects, so they must not be
// deleted or kept longer than those objects.
SceneShell BuildSceneShell(Scene& scene, const SceneShellOptions& options) {
    SceneShell shell;
    GameObject& loaderObject = scene.CreateObject("SceneLoader");
    shell.loader = &loaderObject.AddComponent<Scenes::SceneLoader>();

    scene.CreateObject("Analytics").AddComponent<Analytics::FlurryInitializator>();

    GameObject& owner = scene.CreateObject("SceneTransition");
    auto& ads = owner.AddComponent<Ads::AdInitializator>();
    ads._showBanner = options.showBanner;
    ads._showInterstitial = options.showInterstitial;
    shell.transition = &owner.AddComponent<Scenes::SceneTransition>();
    // Needs the transition to exist already, because the shutter stores its animator in it.
    BuildShutter(scene, owner, *shell.transition, options);
    return shell;
}

} // namespace Vordane
