/*
 * Lays out the boot screen and connects its progress bar to the component that runs the start-up.
 * The visible parts are built first, on one canvas. The scene shell follows, and the initializer
 * comes last because it needs the shell's loader and the bar's image. No loading or timing happens
 * in the builder itself, which just creates objects and hands those two over.
 */
#include "Content/Boot/BootScene.h"

#include "Content/Shell/SceneShell.h"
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
    camera.backgroundColor = Color(0.04f, 0.06f, 0.12f, 1.0f);

    GameObject& canvas = CreateCanvas(scene, "BootCanvas");
    Image& backdrop = CreateImage(canvas, "Backdrop", Color::White(),
                                  Sprites::RoundedRect(0, Color(0.09f, 0.16f, 0.32f), Color(0.03f, 0.05f, 0.1f)),
                                  ImageType::Sliced);
    backdrop.raycastTarget = false;

    Label& title = CreateLabel(canvas, "Title", "VORDANE", 150.0f);
    title.font = FontFace::Bold;
    // Offsets count from the canvas centre with y upwards: title at 150, subtitle at 40, bar at
    // -120 and caption at -180.
    RectTransform::Of(title.GetGameObject())->Place({0.5f, 0.5f}, {0, 150}, {1400, 180});
    Label& subtitle = CreateLabel(canvas, "Subtitle", "CITY DRIVE", 64.0f, Color(0.45f, 0.75f, 1.0f));
    subtitle.font = FontFace::Bold;
    RectTransform::Of(subtitle.GetGameObject())->Place({0.5f, 0.5f}, {0, 40}, {1000, 90});

    // The bar: a dark track with an accent fill growing from the left.
    Image& track = CreateImage(canvas, "ProgressTrack", Color(1, 1, 1, 0.14f), Sprites::RoundedRect(14), ImageType::Sliced);
    RectTransform::Of(track.GetGameObject())->Place({0.5f, 0.5f}, {0, -120}, {820, 28});
    // A child of the track, so the stretch below is measured against the track: insets of 4 in 820
    // by 28 leave 812 by 20.
    Image& fill = CreateImage(track.GetGameObject(), "ProgressBar", Color(0.12f, 0.58f, 1.0f));
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    // Starts empty; the initializer gets this same image through _progressBar.
    fill.fillAmount = 0.0f;
    RectTransform::Of(fill.GetGameObject())->Stretch(4, 4, 4, 4);
    Label& caption = CreateLabel(canvas, "ProgressCaption", "Starting the engine", 34.0f, Color(0.78f, 0.84f, 0.94f));
    RectTransform::Of(caption.GetGameObject())->Place({0.5f, 0.5f}, {0, -180}, {900, 60});

    // The ads SDK is still starting here, so no banner: the first screen stays clean.
    SceneShell shell = BuildSceneShell(scene, {.showBanner = false});
    auto& boot = scene.CreateObject("GameInitializer").AddComponent<Scenes::GameInitializer>();
    boot._loader = shell.loader;
    boot._progressBar = &fill;
}

} // namespace Vordane
