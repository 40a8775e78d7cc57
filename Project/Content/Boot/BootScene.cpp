/*
 * Lays out a start-up screen in the given scene: a camera clearing to a plain colour, then a
 * canvas with a backdrop, two lines of text, a progress bar and a caption. The bar begins empty
 * and nothing here moves it. The last step hands the bar and the shell's loader to a component,
 * which therefore needs the canvas and the shell built first.
 */
#include "Content/Boot/BootScene.h"

#include "Content/Shell/SceneShell.h"
#include "Content/Style/Layout.h"
#include "Scripts/Scenes/GameInitializer.h"
#include "Scripts/Scenes/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {

using namespace Platform;
using namespace Platform::Ui;

void BuildBootScene(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = Style::Night;

    GameObject& canvas = CreateCanvas(scene, "BootCanvas");
    Image& backdrop = CreateImage(canvas, "Backdrop", Color::White(),
                                  Sprites::RoundedRect(0, Style::Backdrop, Style::Night),
                                  ImageType::Sliced);
    // The backdrop is decoration, so it is kept out of pointer hit tests.
    backdrop.raycastTarget = false;

    Label& title = Kit::Text(canvas, "Title", "VORDANE", 150.0f, Style::Text, true);
    RectTransform::Of(title.GetGameObject())->Place({0.5f, 0.5f}, {0, 150}, {1400, 180});
    Label& subtitle = Kit::Text(canvas, "Subtitle", "CITY DRIVE", Style::Type::Title, Style::Sky, true);
    RectTransform::Of(subtitle.GetGameObject())->Place({0.5f, 0.5f}, {0, 40}, {1000, 90});

    // The bar: a dark track with an accent fill growing from the left.
    Image& track = CreateImage(canvas, "ProgressTrack", Style::Faint, Sprites::RoundedRect(14), ImageType::Sliced);
    RectTransform::Of(track.GetGameObject())->Place({0.5f, 0.5f}, {0, -120}, {820, 28});
    // A child of the track, so moving or resizing the track carries the fill along.
    Image& fill = CreateImage(track.GetGameObject(), "ProgressBar", Style::Primary);
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    // Four units in on each side: the 820 by 28 track leaves 812 by 20 for a full bar.
    RectTransform::Of(fill.GetGameObject())->Stretch(4, 4, 4, 4);
    Label& caption = Kit::Text(canvas, "ProgressCaption", "Starting the engine", 34.0f, Style::Quiet);
    RectTransform::Of(caption.GetGameObject())->Place({0.5f, 0.5f}, {0, -180}, {900, 60});

    // The ads SDK is still starting here, so no banner: the first screen stays clean.
    SceneShell shell = BuildSceneShell(scene, {.showBanner = false});
    auto& boot = scene.CreateObject("GameInitializer").AddComponent<Scenes::GameInitializer>();
    // Set after AddComponent returns, so code run while the component is being added can't rely on
    // either pointer.
    boot._loader = shell.loader;
    boot._progressBar = &fill;
}

} // namespace Vordane
