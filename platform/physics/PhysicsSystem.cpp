/*
 * Keeps one physics world per scene and drives them all from the runtime's frame hooks. Scene
 * events create and drop worlds, the fixed-step hook steps them, and a later hook shows the
 * blended poses. Physics components come in through WorldOf, which finds this system as a runtime
 * service and then picks the world of the component's scene. The scenes in goingAway_ are refused
 * a new world, so nothing can register in one that is being unloaded.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace Platform {

std::unique_ptr<PhysicsSystem> PhysicsSystem::Install(Runtime& runtime) {
    return std::make_unique<PhysicsSystem>(runtime);
}

PhysicsSystem::PhysicsSystem(Runtime& runtime) : runtime_(&runtime) {
    // Two systems can overlap for a while: the newer one takes the service slot, and the
    // destructor clears that slot only if it still holds the dying system.
    if (runtime.GetService<PhysicsSystem>()) Log::Warning("a physics system was already installed; replacing it");
    runtime.SetService<PhysicsSystem>(this);
    loading_ = runtime.SceneLoading.Connect([this](Scene& scene) {
        // Must come before WorldFor, which returns null for any address still in goingAway_.
        std::erase(goingAway_, &scene); // a new scene may reuse a dropped one's address
        WorldFor(scene);
    });
    unloading_ = runtime.SceneUnloading.Connect([this](Scene& scene) {
        // Listed before any OnEnable below runs. A stray whose object still belongs to this scene
        // then gets no world from WorldFor, instead of creating a fresh one for a dying scene.
        goingAway_.push_back(&scene);
        // Objects kept across the load carry on in their new scene's world (their contacts start anew).
        std::vector<Component*> strays;
        // The strays are gathered while the world still exists, and enabled again only after it is
        // erased, since its destructor detaches whatever is still registered.
        if (PhysicsWorld* world = FindWorld(scene)) world->Impl().CollectStrays(strays);
        std::erase_if(worlds_, [&](const auto& entry) { return entry.first == &scene; });
        for (Component* c : strays)
            if (c->IsActiveAndEnabled()) c->OnEnable(); // registers it again; nothing else runs
    });
    hooks_.push_back(runtime.AddHook(FramePhase::FixedStep, HookPriority::Default, [this] { OnFixedStep(); }));
    hooks_.push_back(runtime.AddHook(FramePhase::Animation, HookPriority::Early, [this] { OnShow(); }));
    // Components adopted next may live in other loaded scenes too; their OnEnable creates those
    // worlds on demand through WorldFor.
    WorldFor(runtime.PersistentScene());
    AdoptLiveComponents();
}

// The hooks capture this, so they are removed first. The worlds go last, once the service slot no
// longer points here.
PhysicsSystem::~PhysicsSystem() {
    for (HookId id : hooks_) runtime_->RemoveHook(id);
    if (runtime_->GetService<PhysicsSystem>() == this) runtime_->SetService<PhysicsSystem>(nullptr);
    worlds_.clear();
}

// The returned pointer stays good when worlds_ grows, because each world is held by its own
// unique_ptr; it dies when the scene unloads.
PhysicsWorld* PhysicsSystem::WorldFor(Scene& scene) {
    if (PhysicsWorld* world = FindWorld(scene)) return world;
    if (std::find(goingAway_.begin(), goingAway_.end(), &scene) != goingAway_.end()) return nullptr;
    worlds_.emplace_back(&scene, std::make_unique<PhysicsWorld>(scene, gravity_));
    return worlds_.back().second.get();
}

PhysicsWorld* PhysicsSystem::FindWorld(const Scene& scene) const {
    for (const auto& [owner, world] : worlds_)
        if (owner == &scene) return world.get();
    return nullptr;
}

// The value is also stored because WorldFor hands it to each world it creates later.
void PhysicsSystem::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    for (auto& entry : worlds_) entry.second->SetGravity(gravity);
}

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                            QueryTriggers triggers) {
    bool found = false;
    for (const Scene* scene : {static_cast<const Scene*>(runtime_->ActiveScene()),
                               static_cast<const Scene*>(&runtime_->PersistentScene())}) {
        // FindWorld rather than WorldFor, so a query never creates a world; a missing active scene
        // is skipped.
        PhysicsWorld* world = scene ? FindWorld(*scene) : nullptr;
        RaycastHit candidate;
        if (!world || !world->Raycast(origin, direction, candidate, maxDistance, layerMask, triggers)) continue;
        // Strictly less, so on a tie the active scene's hit stays. With hits at 7 m and then 4 m,
        // the second replaces the first. The caller's hit is left untouched when neither world
        // reports one.
        if (!found || candidate.distance < hit.distance) hit = candidate;
        found = true;
    }
    return found;
}

void PhysicsSystem::AdoptLiveComponents() {
    runtime_->ForEachActiveObject([](GameObject& go) {
        for (size_t i = 0; i < go.ComponentCount(); ++i) {
            Component& c = go.ComponentAt(i);
            if (!c.IsActiveAndEnabled()) continue;
            // Re-running OnEnable registers the component; each one ignores a second registration.
            if (dynamic_cast<RigidBody*>(&c) || dynamic_cast<Collider*>(&c) || dynamic_cast<WheelCollider*>(&c) ||
                dynamic_cast<FixedJoint*>(&c))
                c.OnEnable();
        }
        return true;
    });
}

void PhysicsSystem::OnFixedStep() {
    const float dt = runtime_->GetTime().FixedDeltaTime();
    // Looped by index because callbacks run inside Step and may load a scene, which appends to
    // worlds_ and would invalidate iterators. The size is read again each time, so a world added
    // this way is stepped in the same pass.
    for (size_t i = 0; i < worlds_.size(); ++i) worlds_[i].second->Step(dt);
}

void PhysicsSystem::OnShow() {
    alpha_ = runtime_->GetTime().FixedStepFraction();
    for (auto& entry : worlds_) entry.second->ShowInterpolated(alpha_);
}

namespace PhysicsDetail {

// The search starts at the object itself and climbs the parents. A disabled body is passed over:
// with a disabled body on the child and an enabled one on its parent, the parent's body is
// returned.
RigidBody* NearestEnabledBody(const Transform& from) {
    for (const Transform* t = &from; t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        for (size_t i = 0; i < go.ComponentCount(); ++i)
            if (auto* body = dynamic_cast<RigidBody*>(&go.ComponentAt(i)); body && body->IsActiveAndEnabled()) return body;
    }
    return nullptr;
}

// With create false this only looks up and never adds a world. Null means no system is installed,
// or the scene has no world and none was or could be made.
WorldImpl* WorldOf(const Component& component, bool create) {
    PhysicsSystem* system = component.GetRuntime().GetService<PhysicsSystem>();
    if (!system) return nullptr;
    Scene& scene = component.GetGameObject().GetScene();
    PhysicsWorld* world = create ? system->WorldFor(scene) : system->FindWorld(scene);
    return world ? &world->Impl() : nullptr;
}

} // namespace PhysicsDetail

} // namespace Platform
