#pragma once
// What a clear coat reflects (the Paint shader): a small prefiltered picture of all directions round
// the scene, latitude-longitude, baked on the CPU whenever what it shows changes. Outdoors that is
// the scene's sky; a room (the garage) describes itself with a ReflectionRoom: its walls' colours
// and the bright panels (lamps, light strips) a polished car shows.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Registered.h"
#include "platform/render/RenderEnvironment.h"

namespace Platform {

class Texture;

struct ReflectionPanel {
    Vector3 direction;   // from the car towards the panel (any length)
    float size = 0.2f;   // its angular radius (radians)
    Color color{1, 1, 1}; // colour times brightness, at its middle
};

class ReflectionRoom : public Component, public Registered<ReflectionRoom> {
public:
    // The room in place of the sky: straight up, level and straight down.
    Color ceiling{0.3f, 0.3f, 0.32f};
    Color walls{0.35f, 0.36f, 0.4f};
    Color floor{0.12f, 0.12f, 0.14f};
    std::vector<ReflectionPanel> panels;

    // The first enabled room of that runtime; null outdoors.
    static const ReflectionRoom* Current(const Runtime& runtime);
    // Call after changing the fields once the room is enabled, so the map is baked again.
    void Changed() { ++version_; }
    uint64_t Version() const { return version_; }

    void OnEnable() override { Register(); }
    void OnDisable() override { Unregister(); }

private:
    uint64_t version_ = 1;
};

namespace ReflectionMap {

inline constexpr int Width = 64, Height = 32;

// The map's coordinates of a direction and back (u round from -X through +Z, v from straight up).
Vector2 ToUv(Vector3 direction);
Vector3 FromUv(Vector2 uv);
// The colour seen along a direction, before the blur.
Color Sample(Vector3 direction, const EnvironmentSettings& sky, const ReflectionRoom* room);
// Fills `map` (resized to Width x Height) with the blurred picture and marks it changed.
void Bake(Texture& map, const EnvironmentSettings& sky, const ReflectionRoom* room);

} // namespace ReflectionMap
} // namespace Platform
