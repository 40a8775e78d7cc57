// Bullet shapes from the colliders' descriptions, with the object's scale applied.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace Platform::PhysicsDetail {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }
bool Finite(float v) { return std::isfinite(v); }

} // namespace

// Fills record with the shape, its volume and its inertia per kilogram. Bad numbers are replaced
// with a warning; only an unusable mesh returns false, leaving record.shape null.
bool WorldImpl::BuildShape(ColliderRecord& record) {
    // Released from the outside in: a scaled wrapper points at innerShape, which reads through
    // meshData, which points into mesh.
    record.shape.reset();
    record.innerShape.reset();
    record.meshData.reset();
    record.mesh.reset();
    const Collider& c = *record.component;
    const ColliderShape d = c.Shape();
    const Vector3 scale = Abs(c.GetTransform().LossyScale());
    // The signed scale is kept because ShapePose multiplies the centre by it, while the shape
    // itself uses magnitudes. With scale (-2, 1, 1), a centre at x = 1 lands at x = -2, yet the
    // box is still 2 wide.
    record.builtScale = c.GetTransform().LossyScale();
    const std::string where = "collider on \"" + c.Name() + "\": ";
    auto checked = [&](float value, float fallback, const char* what) {
        if (Finite(value) && value >= 0.0f) return value;
        Log::Warning(where + what + " " + std::to_string(value) + " is not usable; using " + std::to_string(fallback));
        return fallback;
    };
    constexpr float Smallest = 1e-3f; // m; Bullet misbehaves with degenerate shapes
    switch (d.type) {
    case ColliderShapeType::Box: {
        Vector3 size = Abs(d.size);
        if (!Finite(size.x) || !Finite(size.y) || !Finite(size.z)) {
            Log::Warning(where + "box size is not finite; using 1 x 1 x 1");
            size = Vector3::One();
        }
        // Bullet takes half extents: size (2, 1, 4) at scale (1, 3, 1) gives half (1, 1.5, 2) and
        // a volume of 8 * 3 = 24.
        const Vector3 half = Vector3::Max(Vector3::Scale(size, scale) * 0.5f, Vector3(Smallest, Smallest, Smallest));
        record.shape = std::make_unique<btBoxShape>(ToBt(half));
        record.volume = 8.0f * half.x * half.y * half.z;
        break;
    }
    case ColliderShapeType::Sphere: {
        // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        const float r = std::max(checked(d.radius, 0.5f, "radius") * MaxOf(scale), Smallest);
        record.shape = std::make_unique<btSphereShape>(r);
        record.volume = 4.0f / 3.0f * Math::Pi * r * r * r;
        break;
    }
    case ColliderShapeType::Capsule: {
        int axis = d.direction;
        if (axis < 0 || axis > 2) {
            Log::Warning(where + "capsule direction " + std::to_string(axis) + " is not 0, 1 or 2; using 1 (Y)");
            axis = 1;
        }
        // The radius follows the larger scale of the two axes across the capsule; for axis 1 these
        // are 2 and 0.
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = std::max(checked(d.radius, 0.5f, "radius") * across, Smallest);
        const float h = checked(d.height, 2.0f, "height") * scale[axis];
        // Bullet wants the length between the cap centres, not the full height. At unit scale,
        // height 2 and radius 0.5 give 1; height 0.8 would give -0.2 and is clamped to 0, a
        // sphere.
        const float cylinder = std::max(h - 2.0f * r, 0.0f);
        if (axis == 0) record.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1) record.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else record.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        record.volume = Math::Pi * r * r * cylinder + 4.0f / 3.0f * Math::Pi * r * r * r;
        break;
    }
    case ColliderShapeType::Mesh: {
        const auto& mesh = d.mesh;
        if (!mesh || mesh->vertices.empty() || mesh->TriangleCount() == 0) {
            Log::Warning(where + "mesh collider has no triangles; it collides with nothing");
            return false;
        }
        if (mesh->indices.size() % 3 != 0)
            Log::Warning(where + "mesh index count " + std::to_string(mesh->indices.size()) +
                         " is not a multiple of 3; the extra indices are ignored");
        const size_t vertexCount = mesh->vertices.size();
        // Bullet reads the indices as signed ints and without bounds checks of its own, so one bad
        // index rejects the whole mesh.
        for (uint32_t index : mesh->indices)
            if (index >= vertexCount || index > uint32_t(INT32_MAX)) {
                Log::Error(where + "mesh index " + std::to_string(index) + " is out of range (" +
                           std::to_string(vertexCount) + " vertices); the mesh is not used");
                return false;
            }
        // Shares ownership, so the arrays Bullet points into outlive the collider switching to
        // another mesh.
        record.mesh = mesh;
        // Bullet reads the data in place and never writes to it for a static mesh.
        record.meshData = std::make_unique<btTriangleIndexVertexArray>(
            int(mesh->TriangleCount()), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data())),
            int(3 * sizeof(uint32_t)), int(vertexCount), const_cast<float*>(&mesh->vertices[0].x),
            int(sizeof(Vector3)));
        auto bvh = std::make_unique<btBvhTriangleMeshShape>(record.meshData.get(), true);
        if (scale == Vector3::One()) {
            record.shape = std::move(bvh);
        } else {
            // The wrapper holds only a raw pointer to the unscaled shape, so innerShape must own
            // it for as long as the wrapper exists.
            record.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(scale));
            record.innerShape = std::move(bvh);
        }
        record.volume = 0.0f;
        // Returns before the shared inertia call below, which Bullet does not support for triangle
        // meshes.
        record.unitInertia = btVector3(0, 0, 0);
        return true;
    }
    }
    // Inertia is linear in mass, so the result for 1 kg can be multiplied by whatever mass the
    // collider ends up with.
    record.shape->calculateLocalInertia(1.0f, record.unitInertia);
    return true;
}

} // namespace Platform::PhysicsDetail
