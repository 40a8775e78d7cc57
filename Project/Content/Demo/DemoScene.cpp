/*
 * Builds the demo from a canvas with its labels and button, and three free-standing objects that
 * hold the behaviours. The parts are wired directly: a behaviour is handed the label it writes to,
 * so the label is created first, and the button's click calls the counter.
 */
#include "Content/Demo/DemoScene.h"

#include "Content/Demo/DemoComponents.h"
#include "platform/core/Scene.h"

namespace Vordane {

void BuildDemoScene(Platform::Scene& scene) {
    using namespace Demo;
    Platform::GameObject& ui = scene.CreateObject("Canvas");

    auto& clicksLabel = scene.CreateObject("ClicksLabel", ui).AddComponent<Label>();
    auto& counter = scene.CreateObject("ClickCounter").AddComponent<ClickCounter>();
    counter.label = &clicksLabel;
    auto& button = scene.CreateObject("PlusButton", ui).AddComponent<Button>();
    button.onClick.AddCall(&counter, &ClickCounter::Increment);

    auto& positionLabel = scene.CreateObject("PositionLabel", ui).AddComponent<Label>();
    Platform::GameObject& car = scene.CreateObject("Mover");
    // The tag lets other code find the moving object without knowing its name.
    car.SetTag("Player");
    car.AddComponent<Mover>().label = &positionLabel;

    auto& clockLabel = scene.CreateObject("ClockLabel", ui).AddComponent<Label>();
    scene.CreateObject("Clock").AddComponent<SecondsClock>().label = &clockLabel;
}

} // namespace Vordane
