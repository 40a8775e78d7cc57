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
// Lit like paint, this reads as the tinted glass with the sky in it, seen from a distance.
const Color32 DistantGlass(122, 142, 160);
const Color32 Tyre(28, 28, 30, 0);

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
        const MeshPart parts[] = {{tyre.get(), alongX, Tyre}, {hub.get(), alongX, Color32(190, 192, 198)}};
        return MeshBuilder::Merge(parts);
    }();
    // Clear-coated like the player's car; the vertex alpha keeps the coat off trim, lamps and tyres.
    MaterialPtr body = Material::Create(ShaderKind::Paint, Color::White());
    // Past DetailDistance a coat is a pixel or two: the stand-ins skip its per-vertex work.
    MaterialPtr distant = Material::Create(ShaderKind::Lit, Color::White());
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

    const Color32 paint = C32(look.paint);
    const Color32 trim(40, 41, 45, 0);
    const Color32 lamp(255, 246, 214, 0);
    const Color32 tail(200, 20, 20, 0);
    auto at = [](Vector3 position, Vector3 scale) { return Matrix4x4::TRS(position, Quaternion::Identity(), scale); };
    const Vector3 cabinAt(0, bodyTop + (cabinHeight - roofThickness) * 0.5f, s.cabinOffset);
    const float halfTrack = w * 0.5f - 0.14f, halfBase = s.wheelbase * 0.5f;
    const Vector3 corners[4] = {{-halfTrack, r, halfBase}, {halfTrack, r, halfBase}, {-halfTrack, r, -halfBase}, {halfTrack, r, -halfBase}};

    // Bumpers, lamps and the taxi sign: the same boxes near and far.
    std::vector<MeshPart> small;
    for (float end : {-1.0f, 1.0f})
        small.push_back({p.box.get(), at({0, GroundClearance + 0.1f, end * (l * 0.5f + 0.02f)}, {w * 1.02f, 0.16f, 0.1f}), trim});
    for (float side : {-1.0f, 1.0f}) {
        small.push_back({p.box.get(), at({side * w * 0.34f, bodyY + 0.1f, l * 0.5f + 0.01f}, {w * 0.22f, 0.1f, 0.04f}), lamp});
        small.push_back({p.box.get(), at({side * w * 0.36f, bodyY + 0.1f, -l * 0.5f - 0.01f}, {w * 0.2f, 0.1f, 0.04f}), tail});
    }
    if (look.kind == TrafficCarKind::Taxi)
        small.push_back({p.box.get(), at({0, s.size.height + 0.09f, s.cabinOffset}, {0.55f, 0.18f, 0.22f}), Color32(250, 250, 240)});

    // Near: bevelled body and roof, see-through glass, round spinning wheels (six draws).
    const MeshPtr shell = MeshBuilder::BevelledBox({w, s.bodyHeight, l}, 0.12f);
    const MeshPtr roof = MeshBuilder::BevelledBox({w * 0.84f, roofThickness, s.cabinLength * 0.92f}, 0.03f);
    std::vector<MeshPart> parts = {{shell.get(), at({0, bodyY, 0}, Vector3::One()), paint},
                                   {roof.get(), at({0, s.size.height - roofThickness * 0.5f, s.cabinOffset}, Vector3::One()), paint}};
    parts.insert(parts.end(), small.begin(), small.end());
    // Every part measures its distance from "Model", so the near set and the stand-in swap together.
    model.AddComponent<MeshRenderer>(MeshBuilder::Merge(parts), p.body).lodMaxDistance = DetailDistance;
    // Grounds the car on the road (y = 0, where its root stands); a knocked car's lifts and fades.
    root.AddComponent<ContactShadow>(Vector2(w * 1.06f, l * 1.03f));

    GameObject& glass = scene.CreateObject("Glass", model);
    glass.GetTransform().SetLocalPosition(cabinAt);
    auto& glassRenderer = glass.AddComponent<MeshRenderer>(
        MeshBuilder::BevelledBox({w * 0.82f, cabinHeight - roofThickness + 0.02f, s.cabinLength}, 0.12f), p.glass);
    glassRenderer.lodMaxDistance = DetailDistance;
    glassRenderer.lodOriginUp = 1;

    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        GameObject& wheel = scene.CreateObject(names[i], model);
        wheel.GetTransform().SetLocalPosition(corners[i]);
        wheel.GetTransform().SetLocalScale({0.22f, r, r});
        auto& wheelRenderer = wheel.AddComponent<MeshRenderer>(p.wheel, p.wheels);
        wheelRenderer.lodMaxDistance = DetailDistance;
        wheelRenderer.lodOriginUp = 1;
    }

    // Far: plain boxes in one opaque draw, the cabin in the glass's far-off colour and the wheels as
    // the dark blocks they are by then under the body. Bevels and round tyres are a pixel or two there.
    std::vector<MeshPart> distant = {
        {p.box.get(), at({0, bodyY, 0}, {w, s.bodyHeight, l}), paint},
        {p.box.get(), at(cabinAt, {w * 0.82f, cabinHeight - roofThickness, s.cabinLength}), DistantGlass},
        {p.box.get(), at({0, s.size.height - roofThickness * 0.5f, s.cabinOffset}, {w * 0.84f, roofThickness, s.cabinLength * 0.92f}), paint},
    };
    for (const Vector3& c : corners) distant.push_back({p.box.get(), at(c, {0.22f, 2.0f * r, 1.7f * r}), Tyre});
    distant.insert(distant.end(), small.begin(), small.end());
    GameObject& standIn = scene.CreateObject("Distant", model);
    auto& standInRenderer = standIn.AddComponent<MeshRenderer>(MeshBuilder::Merge(distant), p.distant);
    standInRenderer.lodMinDistance = DetailDistance;
    standInRenderer.lodOriginUp = 1;
    return root;
}

} // namespace TrafficCarModel
} // namespace Platform
