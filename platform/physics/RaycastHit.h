#pragma once
// Ray cast results and query options.
#include <cstdint>

#include "platform/math/Vector3.h"

namespace Platform {

class Collider;
class RigidBody;

// One bit per GameObject layer (0..31). Objects on a layer outside 0..31 count as layer 0.
inline constexpr uint32_t AllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 1u; }

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Vector3 point;                  // world, metres
    Vector3 normal;                 // unit surface normal, facing the ray's origin
    float distance = 0.0f;          // metres from the origin along the ray
    Collider* collider = nullptr;   // valid until the next physics step or structural change
    RigidBody* rigidBody = nullptr; // the collider's body, null for static colliders
};

} // namespace Platform
