#pragma once
// A lamp post, small tree, bin or hydrant that can be knocked over. Standing, it is drawn as part of
// its block's merged prop meshes and its body is held to the world by a breakable joint; when the
// joint breaks it takes its triangles out of those meshes and draws them itself, falling with its
// body, while the props still standing stay one draw per block.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"

namespace Platform {

class RigidBody;

class KnockableProp final : public Component {
public:
    // Where its triangles are in a merged mesh (world space, drawn by `merged`).
    struct Part {
        Ref<MeshRenderer> merged;
        uint32_t firstVertex = 0, vertexCount = 0;
        uint32_t firstIndex = 0, indexCount = 0;
    };
    std::array<Part, 2> parts; // a lamp's pole and its head; anything else in one
    int partCount = 0;
    Vector3 builtPosition;       // its pose when the merged meshes were made
    Quaternion builtRotation;
    float cullDistance = 0.0f;   // of its own renderers once it has fallen (m; 0: always drawn)

    bool Knocked() const { return knocked_; }
    void OnJointBreak(float breakForce) override;

private:
    bool knocked_ = false;
};

// Puts a city's knockable props to sleep as soon as they are in the physics world, so hundreds of
// them cost nothing until something touches one (which wakes it).
class PropSleeper final : public Component {
public:
    std::vector<Ref<RigidBody>> bodies;

    void Start() override { StartRoutine(Settle()); }

private:
    Routine Settle();
};

} // namespace Platform
