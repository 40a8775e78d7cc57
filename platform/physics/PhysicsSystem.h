#pragma once
// The physics service: one world per scene, created when a scene starts loading and dropped when it
// unloads, stepped once per fixed step (0.02 s by default) in the FixedStep phase, after FixedUpdate.
// Interpolated bodies are shown in the Tweens phase. Components reach it through
// runtime.GetService<PhysicsSystem>(); whoever creates the runtime installs it:
//
//     Platform::Runtime runtime(clock);
//     auto physics = Platform::PhysicsSystem::Install(runtime);   // destroy it before the runtime
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Runtime.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace Platform {

class PhysicsSystem {
public:
    static constexpr Vector3 DefaultGravity{0.0f, -9.81f, 0.0f};

    // Creates the system, registers it as the runtime's service and adopts any physics components
    // that are already alive.
    static std::unique_ptr<PhysicsSystem> Install(Runtime& runtime);

    explicit PhysicsSystem(Runtime& runtime);
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;
    ~PhysicsSystem();

    Runtime& GetRuntime() const { return *runtime_; }
    // The scene's world, created on first use; null for a scene that is being unloaded.
    PhysicsWorld* WorldFor(Scene& scene);
    PhysicsWorld* FindWorld(const Scene& scene) const;
    size_t WorldCount() const { return worlds_.size(); }

    Vector3 Gravity() const { return gravity_; }
    // For every world, present and future.
    void SetGravity(Vector3 gravity);

    // Closest hit in the active scene's world and the persistent scene's.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Math::Infinity,
                 uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    // Where interpolated bodies are shown between their last two poses (0..1), as of this frame.
    float InterpolationFactor() const { return alpha_; }

private:
    void AdoptLiveComponents();
    void OnFixedStep();
    void OnShow();

    Runtime* runtime_;
    Vector3 gravity_ = DefaultGravity;
    std::vector<std::pair<const Scene*, std::unique_ptr<PhysicsWorld>>> worlds_;
    std::vector<const Scene*> goingAway_;
    std::vector<HookId> hooks_;
    Connection loading_;
    Connection unloading_;
    float alpha_ = 0.0f;
};

} // namespace Platform
