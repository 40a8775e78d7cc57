#include "platform/traffic/TrafficCarModel.h"

#include <array>
#include <vector>

#include "platform/math/Random.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace Platform {
namespace {

constexpr float GroundClearance = 0.18f; // m, road to the bottom of the body
constexpr float WheelDrawDistance = 60.0f; // m from the camera past which wheels are not drawn
// Blended glass is the dearest part of a car to draw; past this the cabin reads as the body's colour.
constexpr float GlassDrawDistance = 70.0f;

struct Shape {
    TrafficCarDimensions size;
    float bodyHeight;   // lower body, m
    float cabinLength;  // m
    float cabinOffset;  // m, cabin centre ahead of the car's centre
    float wheelbase;    // m
};

Shape ShapeOf(TrafficCarKind kind) {
    switch (kind) {
    case TrafficCarKind::Small: return {{1.65f, 1.42f, 3.7f, 0.3f}, 0.6f, 1.9f, -0.15f, 2.35f};
    case TrafficCarKind::Taxi: return {{1.8f, 1.48f, 4.5f, 0.33f}, 0.62f, 2.2f, -0.1f, 2.7f};
    case TrafficCarKind::Van: return {{1.95f, 2.1f, 4.9f, 0.35f}, 0.8f, 3.6f, -0.45f, 3.0f};
    case TrafficCarKind::Sedan:
    default: return {{1.8f, 1.45f, 4.4f, 0.32f}, 0.6f, 2.1f, -0.1f, 2.65f};
    }
}

struct Primitives {
    MeshPtr box = MeshBuilder::Box(Vector3::One());
    MeshPtr wheel = [] {
        const MeshPtr tyre = MeshBuilder::Cylinder(1.0f, 1.0f, 1.0f, 14);
        const MeshPtr hub = MeshBuilder::Cylinder(0.55f, 0.55f, 1.06f, 8);
        const Matrix4x4 alongX = Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90));
        const MeshPart parts[] = {{tyre.get(), alongX, Color32(28, 28, 30)}, {hub.get(), alongX, Color32(190, 192, 198)}};
        return MeshBuilder::Merge(parts);
    }();
    MaterialPtr body = Material::Create(ShaderKind::Lit, Color::White());
    MaterialPtr glass = Material::Create(ShaderKind::Glass, Color(0.12f, 0.16f, 0.22f, 0.75f));
    MaterialPtr wheels = Material::Create(ShaderKind::Lit, Color::White());
};

const Primitives& Shared() {
    static const Primitives primitives;
    return primitives;
}

// Ordinary car colours: light ones, greys and a few muted hues.
constexpr std::array<Color, 10> Palette = {{
    {0.93f, 0.93f, 0.92f}, {0.72f, 0.74f, 0.77f}, {0.25f, 0.26f, 0.29f}, {0.12f, 0.2f, 0.42f}, {0.72f, 0.12f, 0.12f},
    {0.36f, 0.6f, 0.82f}, {0.2f, 0.45f, 0.3f}, {0.82f, 0.76f, 0.6f}, {0.9f, 0.48f, 0.15f}, {0.15f, 0.55f, 0.55f},
}};
constexpr Color TaxiYellow{0.98f, 0.78f, 0.1f};

Color32 C32(Color c) { return Color32::FromColor(c); }

} // namespace

namespace TrafficCarModel {

TrafficCarDimensions Dimensions(TrafficCarKind kind) { return ShapeOf(kind).size; }

TrafficCarLook RandomLook(Random& random) {
    TrafficCarLook look;
    const float roll = random.Value();
    look.kind = roll < 0.4f ? TrafficCarKind::Small
              : roll < 0.75f ? TrafficCarKind::Sedan
              : roll < 0.88f ? TrafficCarKind::Taxi
                             : TrafficCarKind::Van;
    if (look.kind == TrafficCarKind::Taxi) {
        look.paint = TaxiYellow;
    } else {
        const Color base = Palette[size_t(random.Range(0, int(Palette.size()) - 1))];
        const float shade = random.Range(0.9f, 1.05f);
        look.paint = Color(Math::Clamp01(base.r * shade), Math::Clamp01(base.g * shade), Math::Clamp01(base.b * shade));
    }
    return look;
}

GameObject& Build(Scene& scene, const TrafficCarLook& look) {
    const Shape s = ShapeOf(look.kind);
    const Primitives& p = Shared();
    const float w = s.size.width, l = s.size.length, r = s.size.wheelRadius;
    const float bodyY = GroundClearance + s.bodyHeight * 0.5f;
    const float bodyTop = GroundClearance + s.bodyHeight;
    const float cabinHeight = s.size.height - bodyTop;
    const float roofThickness = 0.08f;

    GameObject& root = scene.CreateObject("TrafficCar");
    GameObject& model = scene.CreateObject("Model", root);

    const MeshPtr shell = MeshBuilder::BevelledBox({w, s.bodyHeight, l}, 0.12f);
    const MeshPtr roof = MeshBuilder::BevelledBox({w * 0.84f, roofThickness, s.cabinLength * 0.92f}, 0.03f);
    const Color32 paint = C32(look.paint);
    const Color32 trim(40, 41, 45);
    const Color32 lamp(255, 246, 214);
    const Color32 tail(200, 20, 20);
    auto at = [](Vector3 position, Vector3 scale) { return Matrix4x4::TRS(position, Quaternion::Identity(), scale); };

    std::vector<MeshPart> parts;
    parts.push_back({shell.get(), at({0, bodyY, 0}, Vector3::One()), paint});
    parts.push_back({roof.get(), at({0, s.size.height - roofThickness * 0.5f, s.cabinOffset}, Vector3::One()), paint});
    for (float end : {-1.0f, 1.0f})
        parts.push_back({p.box.get(), at({0, GroundClearance + 0.1f, end * (l * 0.5f + 0.02f)}, {w * 1.02f, 0.16f, 0.1f}), trim});
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back({p.box.get(), at({side * w * 0.34f, bodyY + 0.1f, l * 0.5f + 0.01f}, {w * 0.22f, 0.1f, 0.04f}), lamp});
        parts.push_back({p.box.get(), at({side * w * 0.36f, bodyY + 0.1f, -l * 0.5f - 0.01f}, {w * 0.2f, 0.1f, 0.04f}), tail});
    }
    if (look.kind == TrafficCarKind::Taxi)
        parts.push_back({p.box.get(), at({0, s.size.height + 0.09f, s.cabinOffset}, {0.55f, 0.18f, 0.22f}), Color32(250, 250, 240)});
    const MeshPtr merged = MeshBuilder::Merge(parts);
    model.AddComponent<MeshRenderer>(merged, p.body);
    // Grounds the car on the road (y = 0, where its root stands); a knocked car's lifts and fades.
    root.AddComponent<ContactShadow>(Vector2(w * 1.06f, l * 1.03f));

    GameObject& glass = scene.CreateObject("Glass", model);
    glass.GetTransform().SetLocalPosition({0, bodyTop + (cabinHeight - roofThickness) * 0.5f, s.cabinOffset});
    glass.AddComponent<MeshRenderer>(
             MeshBuilder::BevelledBox({w * 0.82f, cabinHeight - roofThickness + 0.02f, s.cabinLength}, 0.12f), p.glass)
        .cullDistance = GlassDrawDistance;

    const float halfTrack = w * 0.5f - 0.14f, halfBase = s.wheelbase * 0.5f;
    const Vector3 corners[4] = {{-halfTrack, r, halfBase}, {halfTrack, r, halfBase}, {-halfTrack, r, -halfBase}, {halfTrack, r, -halfBase}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject& wheel = scene.CreateObject(names[i], model);
        wheel.GetTransform().SetLocalPosition(corners[i]);
        wheel.GetTransform().SetLocalScale({0.22f, r, r});
        // A few pixels past this, under the body: not worth four draws a car across a busy street.
        wheel.AddComponent<MeshRenderer>(p.wheel, p.wheels).cullDistance = WheelDrawDistance;
    }
    return root;
}

} // namespace TrafficCarModel
} // namespace Platform
