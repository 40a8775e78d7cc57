/*
 * Builds the model from a spec, then adds the two loaders to its root: CarLoad for the look and
 * UpgradeLoader for the upgrades. Both get the same carIndex, so a car's look and its upgrades
 * refer to one roster entry. Body parts reach CarLoad by object name, the neon by child position.
 */
#include "Content/Cars/RosterCar.h"

#include "Content/Cars/CarModel.h"
#include "Scripts/Data/UpgradeTables.h"
#include "Scripts/Menu/Customization/CarLoad.h"
#include "Scripts/Menu/Upgrade/UpgradeLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"

namespace Vordane {

using namespace Platform;

GameObject& BuildRosterCar(Scene& scene, const CarSpec& spec, int carIndex) {
    GameObject& root = BuildCarModel(scene, spec);
    // The model layout (CarModel.h): body child 0 with the shell, the cabin, the windows (child 2)
    // and the neon projector (child 3); the painted extras by name.
    auto& look = root.AddComponent<CarLoad>();
    look._index = carIndex;
    Transform& body = *root.GetTransform().GetChild(0);
    for (size_t i = 0; i < body.ChildCount(); ++i) {
        GameObject& part = body.GetChild(i)->GetGameObject();
        auto* renderer = part.GetComponent<MeshRenderer>();
        // Children without a mesh, such as the projector, are passed over before their names are
        // compared.
        if (!renderer) continue;
        if (part.Name() == "Shell" || part.Name() == "Cabin" || part.Name() == "Paintwork")
            look._carFrameRenderers.push_back({renderer, -1});
        else if (part.Name() == "Windows")
            look._mirrorRenderers.push_back({renderer, -1});
    }
    if (body.ChildCount() > 3) look._neon = body.GetChild(3)->GetGameObject().GetComponent<Projector>();

    auto& upgrades = root.AddComponent<Menu::UpgradeLoader>();
    upgrades._carIndex = carIndex;
    // The spec's own figures go in with the shared tables, so the filled tables depend on the car.
    upgrades.FillTables(spec.enginePower, spec.maxSpeed, spec.brakePower, GameUpgradeTables());
    return root;
}

} // namespace Vordane
