/*
 * Gives box colliders a visible twin: a child object with a translucent cube, placed and scaled
 * from the collider's own numbers. The component waits for the switch, then does this once for the
 * active level and once for the player's car. As children, the views follow their owners
 * afterwards without further updates.
 */
#include "Scripts/Game/ColliderView.h"

#include <vector>

#include "Scripts/Game/Level.h"
#include "Scripts/Game/LevelsSetup.h"
#include "Vehicle/PlayerCar.h"
#include "Vehicle/VehicleController2017.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace Vordane::Game {

using namespace Platform;

namespace {

MaterialPtr SeeThrough(Color c) {
    MaterialPtr m = Material::Create(ShaderKind::Unlit, c);
    m->SetBlend(BlendMode::Alpha);
    return m;
}

// The boxes' mesh and colours, shared by every view of the runtime.
struct ColliderLook {
    MeshPtr cube = MeshBuilder::Box(Vector3::One());
    MaterialPtr solid = SeeThrough(Color(1.0f, 0.1f, 0.1f, 0.45f));
    MaterialPtr trigger = SeeThrough(Color(0.1f, 1.0f, 0.3f, 0.3f));
    MaterialPtr player = SeeThrough(Color(0.2f, 0.5f, 1.0f, 0.45f));
};

} // namespace

int ShowBoxColliders(GameObject& root) {
    const ColliderLook& look = root.GetRuntime().State<ColliderLook>();
    std::vector<BoxCollider*> boxes;
    root.GetComponentsInChildren<BoxCollider>(boxes, true);
    const bool isPlayer = root.Tag() == "Player";
    for (BoxCollider* box : boxes) {
        GameObject& owner = box->GetGameObject();
        GameObject& view = owner.GetScene().CreateObject("ColliderView", owner);
        // The cube has sides of 1 and the view sits in the collider's own local frame, so centre
        // and size serve directly as position and scale: size (2, 1, 4) gives a box of 2 by 1 by
        // 4, before any scale of the owner.
        view.GetTransform().SetLocalPosition(box->Center());
        view.GetTransform().SetLocalScale(box->Size());
        auto& r = view.AddComponent<MeshRenderer>();
        r.SetMesh(look.cube);
        // The player's colour is tested first, so a trigger on the car is drawn as part of the
        // car.
        r.SetSharedMaterial(isPlayer ? look.player : box->IsTrigger() ? look.trigger : look.solid);
        r.castShadows = false;
    }
    return int(boxes.size());
}

void ColliderView::Update() {
    if (_shown || !ShowColliders::Of(GetRuntime()).on) return;
    const LevelsSetup* levels = setup.Get();
    if (Level* level = levels ? levels->ActiveLevel() : nullptr) ShowBoxColliders(level->GetGameObject());
    if (VehicleController2017* car = PlayerCar::Of(GetRuntime()).Get()) ShowBoxColliders(car->GetGameObject());
    _shown = true;
}

} // namespace Vordane::Game
