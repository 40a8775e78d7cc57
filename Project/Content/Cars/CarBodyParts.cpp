/*
 * Builds the optional pieces of a car as two merged meshes, one to be painted and one with its
 * colours in the vertices. Each builder reads the shape's switches and sizes, collects boxes and
 * discs in a PartList and merges them at the end. Positions are worked out from the lower body's
 * half height and half length, and the roof slab also places the rails. Some pieces are split
 * between the two builders, such as the wing and its struts, so their numbers have to change
 * together.
 */
#include "Content/Cars/CarBodyParts.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/render/MeshBuilder.h"

namespace Vordane::BodyParts {
namespace {

using namespace Platform;

// Shortest roof a raked glasshouse keeps (m).
constexpr float MinimumRoof = 0.3f;

// Truncates rather than rounds: 0.5 becomes 127. Channels must already lie in 0 to 1, as nothing
// clamps them.
Color32 ToColor32(const Color& c) { return Color32(uint8_t(c.r * 255.0f), uint8_t(c.g * 255.0f), uint8_t(c.b * 255.0f)); }

// A negative rake counts as upright glass.
float FrontRake(const CarShape& shape) { return std::max(0.0f, shape.windscreenRake); }
float RearRake(const CarShape& shape) { return std::max(0.0f, shape.rearWindowRake); }
bool Raked(const CarShape& shape) { return FrontRake(shape) > 0.0f || RearRake(shape) > 0.0f; }

// Rakes scaled down together so the glass top keeps at least MinimumRoof of length.
void ClampedRakes(const CarShape& shape, float& front, float& rear) {
    front = FrontRake(shape);
    rear = RearRake(shape);
    // With a 1.5 m cabin and rakes of 0.9 and 0.6, room is 1.2 and k is 0.8, giving 0.72 and 0.48.
    // A cabin of 0.3 m or less has no room, so both rakes drop to zero.
    const float room = std::max(0.0f, shape.cabinLength - MinimumRoof);
    if (front + rear > room && front + rear > 0.0f) {
        const float k = room / (front + rear);
        front *= k;
        rear *= k;
    }
}

// Parts of one merged mesh; keeps the meshes it refers to alive until Build().
class PartList {
public:
    // Holds the shared meshes by reference, so they must outlive the list.
    explicit PartList(const CarMeshes& meshes) : meshes_(meshes) {}
    void Add(MeshPtr mesh, Vector3 position, Vector3 scale, Color32 color = Color32(255, 255, 255),
             Quaternion rotation = Quaternion::Identity()) {
        // The part stores a raw pointer, taken before the next line moves the owner into keep_.
        parts_.push_back({mesh.get(), Matrix4x4::TRS(position, rotation, scale), color});
        keep_.push_back(std::move(mesh));
    }
    void Box(Vector3 position, Vector3 size, Color32 color = Color32(255, 255, 255)) {
        Add(meshes_.cube, position, size, color);
    }
    void Rounded(Vector3 position, Vector3 size, float bevel, Color32 color = Color32(255, 255, 255)) {
        // The size goes into the mesh and the scale stays at one, because scaling a unit box would
        // stretch its bevel unevenly.
        Add(MeshBuilder::BevelledBox(size, bevel), position, Vector3::One(), color);
    }
    // An empty list gives null, which is how both builders report a shape without extras.
    MeshPtr Build() const { return parts_.empty() ? nullptr : MeshBuilder::Merge(parts_); }

private:
    const CarMeshes& meshes_;
    std::vector<MeshPart> parts_;
    std::vector<MeshPtr> keep_;
};

float RoofTop(const CarShape& shape) {
    const RoofSlab roof = Roof(shape);
    return roof.centre.y + roof.size.y * 0.5f;
}

// The wheel centres' height in body space (the body sits above the axles).
float AxleY(const CarShape& shape) { return -(shape.rideHeight + shape.bodyHeight * 0.5f - shape.wheelRadius); }

} // namespace

float CabinCentreY(const CarShape& shape) { return shape.bodyHeight * 0.5f + shape.cabinHeight * 0.5f; }

RoofSlab Roof(const CarShape& shape) {
    // The slab spans from 0.655 to 1.005 of the cabin height above the lower body, so it ends just
    // over the cabin's top.
    const float y = CabinCentreY(shape) + shape.cabinHeight * 0.33f, height = shape.cabinHeight * 0.35f;
    const float width = shape.width * shape.cabinTaper;
    if (!Raked(shape)) return {{0.0f, y, shape.cabinOffset}, {width, height, shape.cabinLength * 0.92f}};
    float front = 0.0f, rear = 0.0f;
    ClampedRakes(shape, front, rear);
    // Just long enough to cover the glass top's edges where the slopes meet the roof.
    const float length = shape.cabinLength - front - rear + 0.08f;
    // Unequal rakes shift the middle of the roof. Rakes of 0.72 and 0.48 on a 1.5 m cabin move it
    // 0.12 m back and leave a length of 0.38 m.
    return {{0.0f, y, shape.cabinOffset + (rear - front) * 0.5f}, {width * 0.96f, height, length}};
}

MeshPtr PaintedExtras(const CarShape& shape, const CarMeshes& meshes) {
    PartList parts(meshes);
    const float w = shape.width, h = shape.bodyHeight, l = shape.length, top = h * 0.5f;
    if (shape.bedLength > 0.0f) {
        const float bed = std::min(shape.bedLength, l * 0.6f), wall = std::max(0.05f, shape.bedWallHeight);
        // The walls reach from 0.1 m below the body's top edge to the full wall height above it,
        // so no gap shows at their foot.
        const float z = -l * 0.5f + bed * 0.5f, y = top + wall * 0.5f - 0.05f, thick = 0.07f;
        for (float side : {-1.0f, 1.0f})
            parts.Rounded({side * (w * 0.5f - thick * 0.5f - 0.02f), y, z}, {thick, wall + 0.1f, bed}, 0.02f);
        parts.Rounded({0.0f, y, -l * 0.5f + thick * 0.5f + 0.01f}, {w - 0.04f, wall + 0.1f, thick}, 0.02f); // tailgate
        parts.Rounded({0.0f, y, -l * 0.5f + bed}, {w - 0.04f, wall + 0.1f, thick}, 0.02f);                  // bulkhead
    }
    if (shape.archFlare > 0.0f) {
        const float r = shape.wheelRadius, flare = std::min(shape.archFlare, 0.3f);
        // Bulging just over the tyre's top and the body's top edge.
        const float y = std::min(AxleY(shape) + r - 0.06f, top - 0.08f);
        // Each flare starts 0.08 m inside the body's side and ends exactly the flare's width
        // outside it.
        for (float side : {-1.0f, 1.0f})
            for (float end : {-1.0f, 1.0f})
                parts.Rounded({side * (w * 0.5f + flare * 0.5f - 0.04f), y, end * shape.wheelbase * 0.5f},
                              {flare + 0.08f, 0.24f, r * 2.7f}, 0.06f);
    }
    // The blade's underside is at top + 0.245 and the struts in TrimExtras end at top + 0.25, so
    // they overlap by 5 mm.
    if (shape.spoiler) parts.Rounded({0.0f, top + 0.27f, -l * 0.5f + 0.2f}, {w * 0.92f, 0.05f, 0.34f}, 0.02f);
    if (shape.mirrors) {
        const float z = shape.cabinOffset + shape.cabinLength * 0.5f - FrontRake(shape) * 0.3f - 0.12f;
        // On the body's shoulders, standing out of its sides.
        for (float side : {-1.0f, 1.0f})
            parts.Rounded({side * (w * 0.5f + 0.02f), top + 0.07f, z}, {0.16f, 0.11f, 0.09f}, 0.02f);
    }
    return parts.Build();
}

MeshPtr TrimExtras(const CarShape& shape, const CarMeshes& meshes) {
    PartList parts(meshes);
    const Color32 trim = ToColor32(shape.trimColor), chrome(170, 174, 182), rubber(26, 26, 28);
    const float w = shape.width, h = shape.bodyHeight, l = shape.length, top = h * 0.5f;
    if (shape.grille) {
        parts.Box({0.0f, h * 0.08f, l * 0.5f + 0.01f}, {w * 0.42f, h * 0.3f, 0.04f}, Color32(30, 32, 36));
        // Stands 1 cm further forward than the grille, which would otherwise hide it.
        parts.Box({0.0f, h * 0.08f, l * 0.5f + 0.025f}, {w * 0.42f, 0.03f, 0.03f}, chrome);
    }
    if (shape.bedLength > 0.0f) {
        // The same cap as in PaintedExtras, so the liner stays between the walls.
        const float bed = std::min(shape.bedLength, l * 0.6f);
        parts.Box({0.0f, top + 0.005f, -l * 0.5f + bed * 0.5f}, {w - 0.2f, 0.02f, bed - 0.12f}, rubber);
    }
    if (shape.spoiler) {
        for (float side : {-1.0f, 1.0f})
            parts.Box({side * w * 0.3f, top + 0.12f, -l * 0.5f + 0.22f}, {0.05f, 0.26f, 0.14f}, trim);
    }
    if (shape.roofRails) {
        const RoofSlab roof = Roof(shape);
        // The rails are raised 0.07 m, and the feet below fill the space down to the slab's top.
        const float y = RoofTop(shape) + 0.07f, x = roof.size.x * 0.42f, railLength = roof.size.z * 0.86f;
        for (float side : {-1.0f, 1.0f}) {
            parts.Box({side * x, y, roof.centre.z}, {0.05f, 0.045f, railLength}, trim);
            for (float end : {-1.0f, 1.0f})
                parts.Box({side * x, y - 0.04f, roof.centre.z + end * railLength * 0.45f}, {0.05f, 0.06f, 0.07f}, trim);
        }
        // The crossbars dip 2.5 mm into the rails' upper faces and pass their outer sides by 5 mm.
        for (float end : {-1.0f, 1.0f})
            parts.Box({0.0f, y + 0.035f, roof.centre.z + end * railLength * 0.28f}, {x * 2.0f + 0.06f, 0.03f, 0.06f}, trim);
    }
    if (shape.bullBar) {
        // The posts run from -0.4 to 0.32 of the body height; at 0.8 m that is -0.32 to 0.256.
        const float z = l * 0.5f + 0.17f, bottom = -h * 0.4f, height = h * 0.72f;
        for (float side : {-1.0f, 1.0f})
            parts.Box({side * w * 0.27f, bottom + height * 0.5f, z}, {0.07f, height, 0.07f}, trim);
        // Its upper face is level with the posts' ends.
        parts.Box({0.0f, bottom + height - 0.03f, z}, {w * 0.54f + 0.07f, 0.06f, 0.07f}, trim);
        parts.Box({0.0f, bottom + height * 0.45f, z}, {w * 0.54f + 0.07f, 0.06f, 0.07f}, trim);
        parts.Box({0.0f, bottom + 0.04f, z - 0.06f}, {w * 0.8f, 0.08f, 0.12f}, trim);
    }
    if (shape.spareWheel) {
        const float r = shape.wheelRadius * 0.95f, y = h * 0.12f;
        // The shared disc stands upright, so a quarter turn about X points its axis along the car.
        // Scale applies before the turn, which is why thickness is the middle number.
        const Quaternion along = Quaternion::Euler(90.0f, 0.0f, 0.0f);
        parts.Add(meshes.disc, {0.0f, y, -l * 0.5f - 0.14f}, {r, 0.22f, r}, rubber, along);
        parts.Add(meshes.disc, {0.0f, y, -l * 0.5f - 0.255f}, {r * 0.55f, 0.02f, r * 0.55f}, chrome, along);
    }
    return parts.Build();
}

} // namespace Vordane::BodyParts
