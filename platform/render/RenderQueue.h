#pragma once
// What one camera draws this frame, worked out without GL: renderers culled against the view,
// opaque ones grouped into instanced batches (same mesh, submesh, material and texture, within one
// band of distance) nearest first, and blended ones (glass, particles, skid marks) back to front. The renderer turns
// each entry into one draw call.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Bounds.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/OcclusionBuffer.h"

namespace Platform {

class MeshRenderer;
class ParticleSystem;
class StripRenderer;
class Runtime;

// Per-instance values the vertex shader reads: the model matrix's top three rows, the colour and the
// emission (rgb, already times "_Intensity"; a = "_Alpha"). 80 bytes.
struct InstanceData {
    float row0[4];
    float row1[4];
    float row2[4];
    float color[4];
    float emission[4];
};

// What a point light (a sphere) or a projector (a box) reaches.
struct Reach {
    Bounds box;
    float radius = -1.0f; // >= 0: a sphere of this radius around box.center
    bool projector = false; // a projector's: left out for renderers that take none
    static Reach Sphere(Vector3 center, float radius) { return {Bounds(center, Vector3::One() * (2.0f * radius)), radius}; }
    static Reach Box(const Bounds& box) { return {box, -1.0f}; }
    static Reach Projector(const Bounds& box) { return {box, -1.0f, true}; }
    bool Touches(const Bounds& b) const {
        return radius >= 0.0f ? b.SqrDistance(box.center) < radius * radius : box.Intersects(b);
    }
};

struct ViewInfo {
    Matrix4x4 viewProjection;
    Vector3 position;
    Frustum frustum;
    // With fog that is full at fogEnd (view depth, m), an opaque thing wholly beyond it would come
    // out as plain fog colour: it is left out instead. 0: no such culling.
    Vector3 forward{0.0f, 0.0f, 1.0f};
    float fogEnd = 0.0f;
    // Pixels of the camera's viewport. With both set, the nearest big opaque meshes are drawn into
    // an OcclusionBuffer first and whatever they wholly hide is left out. 0: no such culling.
    int viewportWidth = 0, viewportHeight = 0;
};

struct DrawItem {
    const Mesh* mesh = nullptr;                     // null for particles
    const ParticleSystem* particles = nullptr;      // set for a particle system
    uint32_t subMesh = 0;
    const Material* material = nullptr;             // null: the renderer's default for the kind
    const Texture* texture = nullptr;               // the main texture after overrides
    Vector2 textureOffset{0, 0}, textureScale{1, 1};
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;        // pieces (MeshPiece) drawn; indexCount 0: the whole submesh
    float distance = 0.0f;                          // to the box centre (opaque: nearest instance's)
    int queue = Material::OpaqueQueue;
    Bounds bounds;                                  // around every instance
    bool influenced = false;                        // touches a light or projector box
    bool projected = true;                          // projectors may reach it (MeshRenderer::receiveProjectors)
};

class RenderQueue {
public:
    // `runtime` limits the components to one runtime (null: all). `influences` are the boxes that
    // point lights and projectors reach: opaque instances inside one batch apart from the rest, so
    // the costly per-pixel lighting runs only where it shows.
    void Build(const ViewInfo& view, std::span<MeshRenderer* const> renderers,
               std::span<ParticleSystem* const> particles, std::span<StripRenderer* const> strips,
               const Runtime* runtime, std::span<const Reach> influences = {});

    const std::vector<DrawItem>& Opaque() const { return opaque_; }
    const std::vector<DrawItem>& Blended() const { return blended_; }
    const std::vector<InstanceData>& Instances() const { return instances_; }
    int CulledCount() const { return culled_; }
    // Opaque submeshes left out as lost in the fog.
    int FoggedCount() const { return fogged_; }
    // Renderers, particle systems and strips left out as hidden behind nearer opaque meshes.
    int OccludedCount() const { return occluded_; }
    // What the occluders of the last Build cover (inactive without a viewport size).
    const OcclusionBuffer& Occlusion() const { return occlusion_; }

    // Occluders are the nearest opaque meshes whose triangles look big enough (a cell of the
    // occlusion buffer on average), until this many triangles.
    static constexpr int OccluderTriangleBudget = 4000;

    static InstanceData MakeInstance(const Matrix4x4& model, Color color, Color emission, float alpha);

private:
    struct Pending {
        const Mesh* mesh;
        uint32_t subMesh;
        const Material* material;
        const TextureSlot* texture;
        InstanceData instance;
        float distance;
        Bounds bounds;
        bool influenced;
        bool projected;
        int band;
        int source; // which renderer or piece (a renderer's submeshes share one visibility test)
        uint32_t firstIndex = 0, indexCount = 0; // a piece's range; indexCount 0: the whole submesh
    };
    // Build's steps, in order.
    void Begin(const ViewInfo& view);
    void AddMeshRenderers(const ViewInfo& view, std::span<MeshRenderer* const> renderers, const Runtime* runtime,
                          std::span<const Reach> influences);
    void AddMeshRenderer(const MeshRenderer& r, const ViewInfo& view, std::span<const Reach> influences, int& source);
    static Pending MakePending(const MeshRenderer& r, const Mesh& mesh, uint32_t subMesh, const Material& mat,
                               const Matrix4x4& model, float distance, const Bounds& bounds, bool influenced, int band,
                               int source);
    DrawItem DrawFor(const Pending& p) const;
    void AddBlendedSubMesh(const Pending& p);
    void Occlude(const ViewInfo& view);
    void SortPending();
    void BatchPending();
    bool JoinPreviousPiece(const DrawItem& item, size_t first);
    void SortOpaque();
    void AddParticles(const ViewInfo& view, std::span<ParticleSystem* const> particles, const Runtime* runtime,
                      std::span<const Reach> influences);
    void AddStrips(const ViewInfo& view, std::span<StripRenderer* const> strips, const Runtime* runtime,
                   std::span<const Reach> influences);
    bool InViewUnhidden(const ViewInfo& view, const Bounds& bounds);
    void AddWorldSpaceBlended(DrawItem item, std::span<const Reach> influences);
    void SortBlended();
    // Submesh 0 of a renderer whose mesh has pieces: a pending draw per piece in view, and one per
    // run of triangles between pieces (with the renderer's box, visibility and lighting).
    void AddPieces(const Pending& whole, const Matrix4x4& model, const ViewInfo& view, std::span<const Reach> influences,
                   int& source);
    int sources_ = 0;

    std::vector<Pending> pending_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> blended_;
    std::vector<InstanceData> instances_;
    int culled_ = 0;
    int fogged_ = 0;
    int occluded_ = 0;
    OcclusionBuffer occlusion_;
    struct Occluder {
        size_t pending;
        float distance; // as it is drawn: see DrawItem::distance
    };
    std::vector<Occluder> occluders_;
    std::vector<uint8_t> sourceVisible_; // per source: 0 unknown, 1 hidden, 2 visible
    // Mean triangle area of each mesh seen (m^2, model space), by its version.
    struct MeshArea {
        uint64_t version;
        float meanTriangle;
    };
    std::unordered_map<const Mesh*, MeshArea> meshAreas_;
    std::pair<const Mesh*, MeshArea> lastArea_{nullptr, {0, 0.0f}}; // batches of one mesh ask in a row
    float MeanTriangleArea(const Mesh& mesh);
};

} // namespace Platform
