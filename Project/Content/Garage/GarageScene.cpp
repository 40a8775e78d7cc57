/*
 * Assembles the garage in one pass: the room, reflections, shell, wallet and camera come first,
 * then the car roster, then the screens that point at it. A GarageScreens struct carries the
 * shared pointers from builder to builder: the scene fills in the roster and the loader, and
 * BuildGarageScreens adds the buy button, the main area and the tuning bar for the calls after it.
 * The order therefore matters, since the roster takes the room's anchor and the later screens take
 * what the earlier ones stored.
 */
#include "Content/Garage/GarageScene.h"

#include "Content/Garage/GarageReflections.h"
#include "Content/Garage/GarageRoom.h"
#include "Content/Garage/GarageScreens.h"
#include "Content/Garage/RaceWindows.h"
#include "Content/Garage/StuntRecordsPanel.h"
#include "Content/Garage/RewardScreens.h"
#include "Content/Shell/SceneShell.h"
#include "Content/Cars/RosterCar.h"
#include "Scripts/Menu/Camera/GarageCamera.h"
#include "Scripts/Menu/CarSelection/CarSelection.h"
#include "Scripts/Menu/CarSelection/LockedLook.h"
#include "Scripts/Ads/AdInitializator.h"
#include "Scripts/Scenes/SceneTransition.h"
#include "Scripts/Wallet/Currency.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;

// The orbit pivot at the car's middle carries the mount the viewpoints move, which carries the camera.
void BuildGarageCamera(Scene& scene) {
    GameObject& pivot = scene.CreateObject("CameraOrbit");
    pivot.GetTransform().SetLocalPosition({0.0f, 0.85f, 0.0f});
    pivot.AddComponent<Menu::OrbitRig>();
    pivot.AddComponent<Menu::OrbitCamera>();
    GameObject& mount = scene.CreateObject("CameraMount", pivot);
    // The animator sits on the mount and the orbit components on the pivot above it, so that
    // orbiting and moving between viewpoints do not share one object.
    auto& animator = mount.AddComponent<Animator>();
    Menu::CameraCinematicMovement::AddViewpoints(animator);
    animator.Play("Main");
    mount.AddComponent<Menu::CameraCinematicMovement>();

    GameObject& cameraObject = scene.CreateObject("Main Camera", mount);
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 38.0f;
    camera.farClipPlane = 120.0f;
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = Color(0.1f, 0.11f, 0.14f, 1.0f);
    // Inside the showroom the car and the deck stand in front of the walls, never behind one another.
    camera.useOcclusionCulling = false;
}

} // namespace

void BuildGarageScene(Scene& scene) {
    const GarageRoom room = BuildGarageRoom(scene);
    AddGarageReflections(scene);
    SceneShell shell = BuildSceneShell(scene, {.loadingScreen = true});
    scene.CreateObject("Wallet").AddComponent<Menu::Currency>();
    BuildGarageCamera(scene);

    auto& roster = scene.CreateObject("CarSelection").AddComponent<Menu::CarSelection>();
    // A room without an anchor leaves the roster with a null parent here instead of dereferencing
    // the missing transform.
    roster._carsTransform = room.carAnchor ? &room.carAnchor->GetGameObject() : nullptr;
    roster._cars = MakeCarData(CarRoster(), CarUse::Showroom);
    roster.GetGameObject().AddComponent<Menu::LockedLook>().selection = &roster;

    // A local of this function: builders may keep the pointers it holds, but not a reference to
    // the struct itself.
    GarageScreens screens;
    screens.roster = &roster;
    screens.loader = shell.loader;
    BuildGarageScreens(scene, screens);
    BuildRaceWindows(scene, Ui::CreateCanvas(scene, "RaceWindowsCanvas", 20), *shell.loader);
    BuildPurchasePopUps(scene, screens);
    BuildConnectionCheck(scene, screens);
    if (screens.mainArea && screens.tuningBar) BuildStuntRecordsPanel(scene, *screens.mainArea, *screens.tuningBar);
    BuildRewardScreens(scene, roster, *screens.mainArea);
}

} // namespace Vordane
