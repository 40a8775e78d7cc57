/*
 * Builds a roster car in two layers: BuildCar makes the model, then loaders are added to its root
 * and pointed at the renderers, wheels and neon they work on. The use decides the extras: a
 * showroom car stops receiving projectors, a driven one gets upgrades and stunt parts. MakeCarData
 * wraps the same builder in a callback per roster entry, so no car exists until that callback
 * runs.
 */
#include "Content/Cars/RosterCar.h"

#include "Content/Cars/CarModels.h"
#include "Content/City/StuntCar.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Menu/Customization/CarLoad.h"
#include "Scripts/Menu/Upgrade/UpgradeLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"

namespace Vordane {

using namespace Platform;

namespace {

// Null both for a part the model lacks and for one without a renderer; the callers below skip
// either.
MeshRenderer* RendererOf(const Ref<GameObject>& part) {
    GameObject* go = part.Get();
    return go ? go->GetComponent<MeshRenderer>() : nullptr;
}

} // namespace

CarParts BuildRosterCar(Scene& scene, const CarSpec& spec, int carIndex, CarUse use) {
    CarParts parts = BuildCar(scene, spec, use);
    GameObject& root = *parts.root.Get();
    auto& look = root.AddComponent<CarLoad>();
    look._index = carIndex;
    for (const Ref<GameObject>* painted : {&parts.shell, &parts.cabin, &parts.paintwork})
        if (MeshRenderer* renderer = RendererOf(*painted)) look._carFrameRenderers.push_back({renderer, -1});
    if (MeshRenderer* renderer = RendererOf(parts.windows)) look._mirrorRenderers.push_back({renderer, -1});
    if (GameObject* neon = parts.neon.Get()) look._neon = neon->GetComponent<Projector>();
    look._body = parts.body;
    look._wheels.assign(parts.wheels.begin(), parts.wheels.end());

    if (use == CarUse::Showroom) {
        // Alone on the turntable, the car is lit by no neon but its own, which shines down from under
        // the body onto the deck: none of its parts can show it, so none pays for it per pixel.
        std::vector<MeshRenderer*> renderers;
        // Runs after BuildCar has made the parts, since only renderers already under the root are
        // found.
        root.GetComponentsInChildren(renderers, true);
        for (MeshRenderer* r : renderers) r->receiveProjectors = false;
    }
    if (use == CarUse::Drive) {
        auto& upgrades = root.AddComponent<Menu::UpgradeLoader>();
        upgrades._carIndex = carIndex;
        // The spec's own power, speed and brake figures go in with the game's upgrade tables.
        upgrades.FillTables(spec.enginePower, spec.maxSpeed, spec.brakePower, GameUpgradeTables());
        AddStuntParts(scene, root);
    }
    return parts;
}

std::vector<CarData> MakeCarData(const std::vector<CarRosterEntry>& roster, CarUse use) {
    std::vector<CarData> cars;
    cars.reserve(roster.size());
    for (size_t i = 0; i < roster.size(); ++i) {
        CarData data;
        const CarSpec spec = RosterCarSpec(roster[i]);
        const int index = int(i);
        // Captures by value, because the callback outlives this loop and may outlive the roster.
        // Each call builds another car.
        data.CarModel = [spec, index, use](Scene& scene) -> GameObject& {
            return *BuildRosterCar(scene, spec, index, use).root.Get();
        };
        data.Cost = roster[i].cost;
        data.Vip = roster[i].vip;
        data.Index = int32_t(i);
        data.Tuning = roster[i].tuning;
        cars.push_back(std::move(data));
    }
    return cars;
}

} // namespace Vordane
