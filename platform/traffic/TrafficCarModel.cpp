#include "platform/traffic/TrafficCarModel.h"

#include <array>
#include <mutex>
#include <optional>
#include <utility>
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

constexpr float RoofThickness = 0.08f;

std::array<Vector3, 4> WheelCorners(const Shape& s) {
    const float halfTrack = s.size.width * 0.5f - 0.14f, halfBase = s.wheelbase * 0.5f, r = s.size.wheelRadius;
    return {{{-halfTrack, r, halfBase}, {halfTrack, r, halfBase}, {-halfTrack, r, -halfBase}, {halfTrack, r, -halfBase}}};
}

// A kind's near mesh and stand-in, merged once with the paint left white, and the vertices the paint
// tints: a car copies them and tints those, as merging its own would, for a fraction of the cost (a
// car is built in the frame it appears, and a city's first frame builds dozens).
struct KindMeshes {
    MeshPtr near, distant;
    std::vector<std::pair<size_t, size_t>> nearPaint, distantPaint; // [first, end) vertex ranges
};

// Merges the parts, noting the vertex ranges of those marked as painted.
MeshPtr MergeNoting(const std::vector<std::pair<MeshPart, bool>>& parts, std::vector<std::pair<size_t, size_t>>& painted) {
    std::vector<MeshPart> plain;
    size_t at = 0;
    for (const auto& [part, paint] : parts) {
        plain.push_back(part);
        const size_t count = part.mesh->Vertices().size();
        if (paint) painted.emplace_back(at, at + count);
        at += count;
    }
    return MeshBuilder::Merge(plain);
}

KindMeshes MakeKind(TrafficCarKind kindOf) {
    const Shape s = ShapeOf(kindOf);
    const Primitives& p = Shared();
    const float w = s.size.width, l = s.size.length, r = s.size.wheelRadius;
    const float bodyY = GroundClearance + s.bodyHeight * 0.5f;
    const float bodyTop = GroundClearance + s.bodyHeight;
    const float cabinHeight = s.size.height - bodyTop;
    const Color32 white(255, 255, 255, 255);
    const Color32 trim(40, 41, 45, 0);
    const Color32 lamp(255, 246, 214, 0);
    const Color32 tail(200, 20, 20, 0);
    auto at = [](Vector3 position, Vector3 scale) { return Matrix4x4::TRS(position, Quaternion::Identity(), scale); };
    const Vector3 cabinAt(0, bodyTop + (cabinHeight - RoofThickness) * 0.5f, s.cabinOffset);

    // Bumpers, lamps and the taxi sign: the same boxes near and far.
    std::vector<std::pair<MeshPart, bool>> small;
    for (float end : {-1.0f, 1.0f})
        small.push_back({{p.box.get(), at({0, GroundClearance + 0.1f, end * (l * 0.5f + 0.02f)}, {w * 1.02f, 0.16f, 0.1f}), trim},
                         false});
    for (float side : {-1.0f, 1.0f}) {
        small.push_back({{p.box.get(), at({side * w * 0.34f, bodyY + 0.1f, l * 0.5f + 0.01f}, {w * 0.22f, 0.1f, 0.04f}), lamp},
                         false});
        small.push_back({{p.box.get(), at({side * w * 0.36f, bodyY + 0.1f, -l * 0.5f - 0.01f}, {w * 0.2f, 0.1f, 0.04f}), tail},
                         false});
    }
    if (kindOf == TrafficCarKind::Taxi)
        small.push_back(
            {{p.box.get(), at({0, s.size.height + 0.09f, s.cabinOffset}, {0.55f, 0.18f, 0.22f}), Color32(250, 250, 240)}, false});

    KindMeshes kind;
    const MeshPtr shell = MeshBuilder::BevelledBox({w, s.bodyHeight, l}, 0.12f);
    const MeshPtr roof = MeshBuilder::BevelledBox({w * 0.84f, RoofThickness, s.cabinLength * 0.92f}, 0.03f);
    std::vector<std::pair<MeshPart, bool>> parts = {
        {{shell.get(), at({0, bodyY, 0}, Vector3::One()), white}, true},
        {{roof.get(), at({0, s.size.height - RoofThickness * 0.5f, s.cabinOffset}, Vector3::One()), white}, true}};
    parts.insert(parts.end(), small.begin(), small.end());
    kind.near = MergeNoting(parts, kind.nearPaint);

    // Far: plain boxes in one opaque draw, the cabin in the glass's far-off colour and the wheels as
    // the dark blocks they are by then under the body. Bevels and round tyres are a pixel or two there.
    std::vector<std::pair<MeshPart, bool>> distant = {
        {{p.box.get(), at({0, bodyY, 0}, {w, s.bodyHeight, l}), white}, true},
        {{p.box.get(), at(cabinAt, {w * 0.82f, cabinHeight - RoofThickness, s.cabinLength}), DistantGlass}, false},
        {{p.box.get(), at({0, s.size.height - RoofThickness * 0.5f, s.cabinOffset}, {w * 0.84f, RoofThickness, s.cabinLength * 0.92f}),
          white},
         true},
    };
    for (const Vector3& c : WheelCorners(s))
        distant.push_back({{p.box.get(), at(c, {0.22f, 2.0f * r, 1.7f * r}), Tyre}, false});
    distant.insert(distant.end(), small.begin(), small.end());
    kind.distant = MergeNoting(distant, kind.distantPaint);
    return kind;
}

const KindMeshes& MeshesOf(TrafficCarKind kind) {
    static std::mutex mutex;
    static std::array<std::optional<KindMeshes>, 4> kinds;
    const std::lock_guard lock(mutex);
    std::optional<KindMeshes>& slot = kinds[size_t(kind)];
    if (!slot) slot = MakeKind(kind);
    return *slot;
}

// A car's own copy of a kind's mesh with its paint multiplied in, as MeshBuilder::Merge tints a part.
MeshPtr Painted(const Mesh& kind, const std::vector<std::pair<size_t, size_t>>& painted, Color32 paint) {
    auto mesh = std::make_shared<Mesh>(kind.Name());
    mesh->Vertices() = kind.Vertices();
    mesh->Indices() = kind.Indices();
    for (const auto& [first, end] : painted)
        for (size_t i = first; i < end; ++i) {
            Color32& c = mesh->Vertices()[i].color;
            c = Color32(uint8_t(c.r * paint.r / 255), uint8_t(c.g * paint.g / 255), uint8_t(c.b * paint.b / 255),
                        uint8_t(c.a * paint.a / 255));
        }
    mesh->Apply();
    return mesh;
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
    const KindMeshes& kind = MeshesOf(look.kind);
    const float w = s.size.width, r = s.size.wheelRadius;
    const float bodyTop = GroundClearance + s.bodyHeight;
    const float cabinHeight = s.size.height - bodyTop;
    const Vector3 cabinAt(0, bodyTop + (cabinHeight - RoofThickness) * 0.5f, s.cabinOffset);
    const Color32 paint = C32(look.paint);

    GameObject& root = scene.CreateObject("TrafficCar");
    GameObject& model = scene.CreateObject("Model", root);
    // Near: bevelled body and roof, see-through glass, round spinning wheels (six draws).
    // Every part measures its distance from "Model", so the near set and the stand-in swap together.
    model.AddComponent<MeshRenderer>(Painted(*kind.near, kind.nearPaint, paint), p.body).lodMaxDistance = DetailDistance;
    // Grounds the car on the road (y = 0, where its root stands); a knocked car's lifts and fades.
    root.AddComponent<ContactShadow>(Vector2(w * 1.06f, s.size.length * 1.03f));

    GameObject& glass = scene.CreateObject("Glass", model);
    glass.GetTransform().SetLocalPosition(cabinAt);
    auto& glassRenderer = glass.AddComponent<MeshRenderer>(
        MeshBuilder::BevelledBox({w * 0.82f, cabinHeight - RoofThickness + 0.02f, s.cabinLength}, 0.12f), p.glass);
    glassRenderer.lodMaxDistance = DetailDistance;
    glassRenderer.lodOriginUp = 1;

    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const std::array<Vector3, 4> corners = WheelCorners(s);
    for (int i = 0; i < 4; ++i) {
        GameObject& wheel = scene.CreateObject(names[i], model);
        wheel.GetTransform().SetLocalPosition(corners[size_t(i)]);
        wheel.GetTransform().SetLocalScale({0.22f, r, r});
        auto& wheelRenderer = wheel.AddComponent<MeshRenderer>(p.wheel, p.wheels);
        wheelRenderer.lodMaxDistance = DetailDistance;
        wheelRenderer.lodOriginUp = 1;
    }

    GameObject& standIn = scene.CreateObject("Distant", model);
    auto& standInRenderer = standIn.AddComponent<MeshRenderer>(Painted(*kind.distant, kind.distantPaint, paint), p.distant);
    standInRenderer.lodMinDistance = DetailDistance;
    standInRenderer.lodOriginUp = 1;
    return root;
}

} // namespace TrafficCarModel
} // namespace Platform
