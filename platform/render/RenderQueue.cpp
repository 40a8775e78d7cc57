#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/StripRenderer.h"

namespace Platform {
namespace {

// Distance bands (doubling from 16 m) split each batch, so that across materials nearer geometry is
// drawn first and hides what is behind it before that is shaded. At most BandCount draws a batch.
constexpr int BandCount = 6;
// Band 0 ends at 16 m, band 1 at 32 m, and band 5 takes everything from 256 m on; 40 m passes the
// edges 16 and 32 and gives 2. A distance right on an edge belongs to the farther band.
int Band(float distance) {
    int band = 0;
    for (float edge = 16.0f; band < BandCount - 1 && distance >= edge; edge *= 2.0f) ++band;
    return band;
}

template <class T>
bool Visible(const T* c, const Runtime* runtime) {
    // A null runtime accepts components of every runtime.
    return c && c->IsActiveAndEnabled() && (!runtime || &c->GetRuntime() == runtime);
}

// Wholly beyond the fog's end: the box's centre depth less its reach along the view axis.
bool Fogged(const ViewInfo& view, const Bounds& bounds) {
    // Looking along an axis with fogEnd 260, a box centred 300 m ahead and reaching 20 m to each
    // side starts at 280 and is fogged. Depth along the axis is never more than true distance, so
    // the test errs towards keeping. A fogEnd of zero or less turns it off.
    return view.fogEnd > 0.0f && Vector3::Dot(bounds.center - view.position, view.forward) -
                                         (std::fabs(view.forward.x) * bounds.extents.x + std::fabs(view.forward.y) * bounds.extents.y +
                                          std::fabs(view.forward.z) * bounds.extents.z) >
                                     view.fogEnd;
}

bool InLodRange(const MeshRenderer& r, Vector3 eye) {
    const Transform* origin = &r.GetTransform();
    // Measured from an ancestor, lodOriginUp levels up or the root if that comes sooner, so the
    // parts of one object can switch at the same moment.
    for (int up = r.lodOriginUp; up > 0 && origin->Parent(); --up) origin = origin->Parent();
    const float d2 = (origin->Position() - eye).SqrMagnitude();
    // The near limit is inclusive and the far one exclusive: of two levels covering 0 to 50 and 50
    // to 200, exactly one is drawn at 50 m. A limit of zero is no limit.
    return !(r.lodMinDistance > 0.0f && d2 < r.lodMinDistance * r.lodMinDistance) &&
           !(r.lodMaxDistance > 0.0f && d2 >= r.lodMaxDistance * r.lodMaxDistance);
}

// Whether any light or projector (unless left out) reaches the box.
bool Touched(std::span<const Reach> influences, const Bounds& bounds, bool projectors = true) {
    for (const Reach& r : influences)
        if ((projectors || !r.projector) && r.Touches(bounds)) return true;
    return false;
}

const Texture* TextureOf(const TextureSlot* slot) { return slot ? slot->texture.get() : nullptr; }

// The slot's texture with its offset and scale (none: no texture, at the defaults).
void SetTexture(DrawItem& item, const TextureSlot* slot) {
    item.texture = TextureOf(slot);
    if (slot) {
        item.textureOffset = slot->offset;
        item.textureScale = slot->scale;
    }
}

} // namespace

// Mean area in the mesh's own units, over its whole index list rather than one submesh. The last
// answer is tried first, then the map; both compare Version(), so an edited mesh is measured
// again.
float RenderQueue::MeanTriangleArea(const Mesh& mesh) {
    if (&mesh == lastArea_.first && mesh.Version() == lastArea_.second.version) return lastArea_.second.meanTriangle;
    auto found = meshAreas_.find(&mesh);
    if (found != meshAreas_.end() && found->second.version == mesh.Version()) {
        lastArea_ = {&mesh, found->second};
        return found->second.meanTriangle;
    }
    if (meshAreas_.size() > 4096) meshAreas_.clear(); // meshes come and go; this is only a cache
    const auto& v = mesh.Vertices();
    const auto& indices = mesh.Indices();
    double area = 0.0;
    size_t triangles = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Triangles with an index past the vertices do not count, as they draw nothing into the
        // occlusion buffer either. A mesh left with none gets area 0 and so never becomes an
        // occluder.
        if (indices[i] >= v.size() || indices[i + 1] >= v.size() || indices[i + 2] >= v.size()) continue;
        const Vector3 a = v[indices[i]].position, b = v[indices[i + 1]].position, c = v[indices[i + 2]].position;
        area += 0.5 * double(Vector3::Cross(b - a, c - a).Magnitude());
        ++triangles;
    }
    const float mean = triangles ? float(area / double(triangles)) : 0.0f;
    meshAreas_[&mesh] = {mesh.Version(), mean};
    lastArea_ = {&mesh, {mesh.Version(), mean}};
    return mean;
}

// The opaque meshes whose triangles look big go into the occlusion buffer in draw order, nearest
// first (so cells get the nearest depths and what is already hidden is skipped), until the triangle
// budget is spent; then every renderer whose box they wholly hide is dropped, opaque or blended.
// Small triangles (props, lamp heads) would cost the CPU more than they could hide.
void RenderQueue::Occlude(const ViewInfo& view) {
    // Pixels per metre at unit clip w: the projection's vertical scale (a view row is unit length).
    const Vector4 row1 = view.viewProjection.GetRow(1), row3 = view.viewProjection.GetRow(3);
    // Clip space spans two units over the viewport's height, hence the half: a row of length 2 and
    // 1080 rows of pixels give 1080 pixels per metre at w = 1, and 108 at w = 10.
    const float pixelsPerUnit = Vector3(row1.x, row1.y, row1.z).Magnitude() * 0.5f * float(view.viewportHeight);
    const bool perspective = row3.x != 0.0f || row3.y != 0.0f || row3.z != 0.0f;
    constexpr float MinTrianglePixels = float(OcclusionBuffer::CellSize * OcclusionBuffer::CellSize);
    occluders_.clear();
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        // The scale of its model matrix, for its triangles' world size.
        const float scale = std::fabs(Vector3(p.instance.row0[0], p.instance.row1[0], p.instance.row2[0]).Magnitude() *
                                      Vector3(p.instance.row0[1], p.instance.row1[1], p.instance.row2[1]).Magnitude());
        // Seen from its nearest side (at least the near plane's distance away); w is 1 throughout
        // an orthographic view.
        const float w = perspective ? std::max(row3.x * p.bounds.center.x + row3.y * p.bounds.center.y +
                                                   row3.z * p.bounds.center.z + row3.w - p.bounds.extents.Magnitude(),
                                               0.3f)
                                    : 1.0f;
        // Area grows with the square of length, so pixels per metre enters twice, and scale is
        // already a product of two axis lengths. With 1080 pixels per unit, a mean of 0.5 square
        // metres at w = 20 and scale 1 gives 54 x 54 x 0.5 = 1458 pixels, well over the 64 of one
        // cell.
        const float pixels = MeanTriangleArea(*p.mesh) * scale * (pixelsPerUnit / w) * (pixelsPerUnit / w);
        if (pixels < MinTrianglePixels) continue;
        // Holds an index into pending_, which must therefore keep its order until the occluders
        // are drawn.
        occluders_.push_back({i, p.distance});
    }
    std::sort(occluders_.begin(), occluders_.end(), [](const Occluder& a, const Occluder& b) { return a.distance < b.distance; });
    int budget = OccluderTriangleBudget;
    for (const Occluder& o : occluders_) {
        const Pending& p = pending_[o.pending];
        SubMesh sub = p.mesh->GetSubMesh(p.subMesh);
        // A piece or a gap carries its own index range; an indexCount of 0 stands for the whole
        // submesh.
        if (p.indexCount > 0) sub = {p.firstIndex, p.indexCount};
        const int triangles = int(sub.indexCount / 3);
        // Skips rather than stops, so a smaller mesh farther off can still use what is left of the
        // budget.
        if (triangles > budget) continue;
        budget -= triangles;
        // Instance data holds three rows only. The bottom one is whatever a default Matrix4x4 has,
        // and must be 0 0 0 1 for the placement to hold.
        Matrix4x4 model;
        for (int c = 0; c < 4; ++c) {
            model(0, c) = p.instance.row0[c];
            model(1, c) = p.instance.row1[c];
            model(2, c) = p.instance.row2[c];
        }
        const auto& indices = p.mesh->Indices();
        // Clamping the start first keeps the subtraction below from wrapping round, and the span
        // inside the index list, if a range has outlived a change of the mesh.
        const size_t first = std::min<size_t>(sub.firstIndex, indices.size());
        const size_t count = std::min<size_t>(sub.indexCount, indices.size() - first);
        occlusion_.AddOccluder(model, p.mesh->Vertices(), std::span(indices).subspan(first, count), p.material->cullBackFaces);
    }

    // One entry per source: 0 is untested, 1 hidden, 2 visible. Submeshes of a renderer share a
    // source and a box, so the box is tested, and a hidden one counted, just once.
    sourceVisible_.assign(size_t(sources_), 0);
    size_t kept = 0;
    for (Pending& p : pending_) {
        uint8_t& known = sourceVisible_[size_t(p.source)];
        if (!known) {
            known = occlusion_.IsVisible(p.bounds) ? 2 : 1;
            occluded_ += known == 1;
        }
        if (known == 1) continue;
        // Compacts in place: kept never overtakes the entry being read, and the order is
        // unchanged.
        pending_[kept++] = p;
    }
    pending_.resize(kept);
    // Only the items go. Their entries in instances_ stay, because removing them would shift the
    // firstInstance of others. Here each hidden item counts, not each renderer.
    const auto hidden = std::remove_if(blended_.begin(), blended_.end(),
                                       [this](const DrawItem& item) { return !occlusion_.IsVisible(item.bounds); });
    occluded_ += int(blended_.end() - hidden);
    blended_.erase(hidden, blended_.end());
}

void RenderQueue::AddPieces(const Pending& whole, const Matrix4x4& model, const ViewInfo& view,
                            std::span<const Reach> influences, int& source) {
    const SubMesh sub = whole.mesh->GetSubMesh(0);
    const uint32_t end = sub.firstIndex + sub.indexCount;
    uint32_t at = sub.firstIndex; // the first index not yet given to a draw
    auto gap = [&](uint32_t upTo) {
        if (upTo <= at) return;
        Pending p = whole;
        p.firstIndex = at;
        p.indexCount = upTo - at;
        pending_.push_back(p);
    };
    for (const MeshPiece& piece : whole.mesh->Pieces()) {
        // Pieces were checked when set; the indices may have changed since.
        if (piece.firstIndex < at || piece.firstIndex >= end) continue;
        const uint32_t count = std::min(piece.indexCount, end - piece.firstIndex) / 3 * 3;
        if (count == 0) continue;
        gap(piece.firstIndex);
        at = piece.firstIndex + count;
        const Bounds bounds = piece.bounds.Transformed(model);
        if (!view.frustum.Intersects(bounds)) continue;
        if (Fogged(view, bounds)) continue;
        Pending p = whole;
        p.firstIndex = piece.firstIndex;
        p.indexCount = count;
        p.bounds = bounds;
        p.distance = Vector3::Distance(bounds.center, view.position);
        p.band = Band(p.distance);
        p.source = ++source;
        // Only the pieces a light or projector reaches pay for per-pixel lighting.
        p.influenced = whole.influenced && Touched(influences, bounds, whole.projected);
        pending_.push_back(p);
    }
    gap(end);
}

// The fourth matrix row is dropped, which suits affine transforms only, and alpha travels in the
// unused fourth slot of the emission.
InstanceData RenderQueue::MakeInstance(const Matrix4x4& m, Color color, Color emission, float alpha) {
    InstanceData d;
    for (int c = 0; c < 4; ++c) {
        d.row0[c] = m(0, c);
        d.row1[c] = m(1, c);
        d.row2[c] = m(2, c);
    }
    d.color[0] = color.r;
    d.color[1] = color.g;
    d.color[2] = color.b;
    d.color[3] = color.a;
    d.emission[0] = emission.r;
    d.emission[1] = emission.g;
    d.emission[2] = emission.b;
    d.emission[3] = alpha;
    return d;
}

void RenderQueue::Build(const ViewInfo& view, std::span<MeshRenderer* const> renderers,
                        std::span<ParticleSystem* const> particles, std::span<StripRenderer* const> strips,
                        const Runtime* runtime, std::span<const Reach> influences) {
    Begin(view);
    AddMeshRenderers(view, renderers, runtime, influences);
    if (occlusion_.Active()) Occlude(view);
    SortPending();
    BatchPending();
    SortOpaque();
    AddParticles(view, particles, runtime, influences);
    AddStrips(view, strips, runtime, influences);
    SortBlended();
}

void RenderQueue::Begin(const ViewInfo& view) {
    pending_.clear();
    opaque_.clear();
    blended_.clear();
    instances_.clear();
    culled_ = 0;
    fogged_ = 0;
    occluded_ = 0;
    occlusion_.Begin(view.viewProjection, view.viewportWidth, view.viewportHeight);
}

void RenderQueue::AddMeshRenderers(const ViewInfo& view, std::span<MeshRenderer* const> renderers, const Runtime* runtime,
                                   std::span<const Reach> influences) {
    int source = -1;
    for (const MeshRenderer* r : renderers)
        if (Visible(r, runtime)) AddMeshRenderer(*r, view, influences, source);
    sources_ = source + 1;
}

// Culls the renderer as a whole, then queues each submesh that has a material: blended ones as
// draws of their own, opaque ones (or their pieces) as pending instances.
void RenderQueue::AddMeshRenderer(const MeshRenderer& r, const ViewInfo& view, std::span<const Reach> influences,
                                  int& source) {
    const Mesh* mesh = r.GetMesh().get();
    if (!mesh || mesh->Indices().empty()) return;
    if ((r.lodMinDistance > 0.0f || r.lodMaxDistance > 0.0f) && !InLodRange(r, view.position)) {
        ++culled_;
        return;
    }
    const Matrix4x4& model = r.GetTransform().LocalToWorldMatrix();
    const Bounds bounds = mesh->GetBounds().Transformed(model);
    if (!view.frustum.Intersects(bounds) ||
        (r.cullDistance > 0.0f && bounds.SqrDistance(view.position) > r.cullDistance * r.cullDistance)) {
        ++culled_;
        return;
    }
    const bool fogged = Fogged(view, bounds);
    // From the box's centre, so a huge ground plane counts as far and goes after what stands on it.
    const float distance = Vector3::Distance(bounds.center, view.position);
    const bool influenced = Touched(influences, bounds, r.receiveProjectors);
    const int band = Band(distance);
    const int own = ++source;
    const auto& materials = r.SharedMaterials();
    const size_t subMeshes = mesh->SubMeshCount();
    for (size_t s = 0; s < subMeshes; ++s) {
        // Like other engines: fewer materials than submeshes leaves the rest undrawn.
        if (s >= materials.size() && !(materials.empty() && s == 0)) break;
        const Material* mat = materials.empty() ? nullptr : materials[s].get();
        if (!mat) continue;
        const Pending p = MakePending(r, *mesh, uint32_t(s), *mat, model, distance, bounds, influenced, band, own);
        if (mat->IsTransparent()) {
            AddBlendedSubMesh(p);
        } else if (fogged) {
            ++fogged_;
        } else if (s == 0 && !mesh->Pieces().empty()) {
            AddPieces(p, model, view, influences, source);
        } else {
            pending_.push_back(p);
        }
    }
}

// The submesh's instance, with the renderer's property block over its material's values.
RenderQueue::Pending RenderQueue::MakePending(const MeshRenderer& r, const Mesh& mesh, uint32_t subMesh, const Material& mat,
                                              const Matrix4x4& model, float distance, const Bounds& bounds, bool influenced,
                                              int band, int source) {
    const PropertySet& block = r.PropertyBlock().Properties();
    const PropertySet& mp = mat.Properties();
    auto color = [&](int id, Color fallback) {
        if (const Color* c = block.FindColor(id)) return *c;
        if (const Color* c = mp.FindColor(id)) return *c;
        return fallback;
    };
    auto number = [&](int id, float fallback) {
        if (const float* f = block.FindFloat(id)) return *f;
        if (const float* f = mp.FindFloat(id)) return *f;
        return fallback;
    };
    const TextureSlot* tex = block.FindTexture(ShaderProperty::MainTex);
    if (!tex) tex = mp.FindTexture(ShaderProperty::MainTex);
    const Color emission = color(ShaderProperty::EmissionColor, Color(0, 0, 0, 0)) * number(ShaderProperty::Intensity, 1.0f) * r.tint;
    return Pending{&mesh,
                   subMesh,
                   &mat,
                   tex,
                   MakeInstance(model, color(ShaderProperty::Color, Color::White()) * r.tint, emission, number(ShaderProperty::Alpha, 0.0f)),
                   distance,
                   bounds,
                   influenced,
                   r.receiveProjectors,
                   band,
                   source};
}

// A draw of the pending one's mesh range with its material and texture; its instances go next.
DrawItem RenderQueue::DrawFor(const Pending& p) const {
    DrawItem item;
    item.mesh = p.mesh;
    item.subMesh = p.subMesh;
    item.material = p.material;
    SetTexture(item, p.texture);
    item.firstInstance = uint32_t(instances_.size());
    item.distance = p.distance;
    item.queue = p.material->renderQueue;
    item.bounds = p.bounds;
    item.influenced = p.influenced;
    item.projected = p.projected;
    item.firstIndex = p.firstIndex;
    item.indexCount = p.indexCount;
    return item;
}

// Its distance is the box centre's, which sorts overlapping glass panes better than the nearest point.
void RenderQueue::AddBlendedSubMesh(const Pending& p) {
    DrawItem item = DrawFor(p);
    item.instanceCount = 1;
    instances_.push_back(p.instance);
    blended_.push_back(item);
}

// Groups opaque draws by what a draw call can share; within a group, nearest first (early depth).
void RenderQueue::SortPending() {
    std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        const Texture* ta = TextureOf(a.texture);
        const Texture* tb = TextureOf(b.texture);
        if (ta != tb) return ta < tb;
        if (a.influenced != b.influenced) return b.influenced;
        if (a.projected != b.projected) return b.projected;
        // A mesh's pieces in index order, so neighbours can join into one draw (see BatchPending).
        if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
        if (a.indexCount != b.indexCount) return a.indexCount < b.indexCount;
        return a.distance < b.distance;
    });
}

// Each run of sorted pending draws that can share a draw call becomes one instanced draw.
void RenderQueue::BatchPending() {
    for (size_t i = 0; i < pending_.size();) {
        const Pending& first = pending_[i];
        const Texture* tex = TextureOf(first.texture);
        DrawItem item = DrawFor(first);
        size_t j = i;
        for (; j < pending_.size(); ++j) {
            const Pending& p = pending_[j];
            if (p.material != first.material || p.mesh != first.mesh || p.subMesh != first.subMesh || TextureOf(p.texture) != tex ||
                p.influenced != first.influenced || p.projected != first.projected || p.band != first.band || p.firstIndex != first.firstIndex ||
                p.indexCount != first.indexCount)
                break;
            instances_.push_back(p.instance);
            item.bounds.Encapsulate(p.bounds);
        }
        item.instanceCount = uint32_t(j - i);
        if (!JoinPreviousPiece(item, i)) opaque_.push_back(item);
        i = j;
    }
}

// Pieces of one renderer that follow each other in the index list go as one draw: true when `item`
// (made from pending_[first] on) was added to the last draw, its instance taken back.
bool RenderQueue::JoinPreviousPiece(const DrawItem& item, size_t first) {
    DrawItem* last = opaque_.empty() ? nullptr : &opaque_.back();
    if (!last || item.indexCount == 0 || last->indexCount == 0 || item.instanceCount != 1 || last->instanceCount != 1 ||
        last->mesh != item.mesh || last->subMesh != item.subMesh || last->material != item.material ||
        last->texture != item.texture || last->influenced != item.influenced || last->projected != item.projected ||
        pending_[first - 1].band != pending_[first].band ||
        last->firstIndex + last->indexCount != item.firstIndex ||
        std::memcmp(&instances_[last->firstInstance], &instances_.back(), sizeof(InstanceData)) != 0)
        return false;
    last->indexCount += item.indexCount;
    last->bounds.Encapsulate(item.bounds);
    last->distance = std::min(last->distance, item.distance);
    instances_.pop_back();
    return true;
}

// Front to back across materials too, so what is near hides what is behind it before that is
// shaded: a block's walls go before the pavement under and behind them. A batch goes by its
// nearest instance; ground goes by its centre (see AddMeshRenderer), after what stands on it.
void RenderQueue::SortOpaque() {
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance;
    });
}

// Culled against the view and the occluders like a renderer; false (counted) when left out.
bool RenderQueue::InViewUnhidden(const ViewInfo& view, const Bounds& bounds) {
    if (!view.frustum.Intersects(bounds)) {
        ++culled_;
        return false;
    }
    if (!occlusion_.IsVisible(bounds)) {
        ++occluded_;
        return false;
    }
    return true;
}

// A blended draw of its own with the identity instance; its quads or strips are in world space.
void RenderQueue::AddWorldSpaceBlended(DrawItem item, std::span<const Reach> influences) {
    item.firstInstance = uint32_t(instances_.size());
    item.instanceCount = 1;
    item.influenced = Touched(influences, item.bounds);
    instances_.push_back(MakeInstance(Matrix4x4::Identity(), Color::White(), Color(0, 0, 0, 0), 0.0f));
    blended_.push_back(item);
}

void RenderQueue::AddParticles(const ViewInfo& view, std::span<ParticleSystem* const> particles, const Runtime* runtime,
                               std::span<const Reach> influences) {
    for (const ParticleSystem* ps : particles) {
        if (!Visible(ps, runtime) || ps->ParticleCount() == 0) continue;
        const Bounds bounds = ps->WorldBounds();
        if (!InViewUnhidden(view, bounds)) continue;
        DrawItem item;
        item.particles = ps;
        item.material = ps->material.get();
        if (item.material) item.texture = TextureOf(item.material->Properties().FindTexture(ShaderProperty::MainTex));
        item.distance = Vector3::Distance(bounds.center, view.position);
        item.queue = item.material ? std::max(item.material->renderQueue, Material::TransparentQueue)
                                   : Material::TransparentQueue;
        item.bounds = bounds;
        AddWorldSpaceBlended(item, influences);
    }
}

void RenderQueue::AddStrips(const ViewInfo& view, std::span<StripRenderer* const> strips, const Runtime* runtime,
                            std::span<const Reach> influences) {
    for (const StripRenderer* sr : strips) {
        if (!Visible(sr, runtime)) continue;
        const Mesh& mesh = sr->GetMesh();
        if (mesh.Indices().empty()) continue;
        if (!InViewUnhidden(view, mesh.GetBounds())) continue;
        DrawItem item;
        item.mesh = &mesh;
        item.material = sr->material.get();
        item.distance = Vector3::Distance(mesh.GetBounds().center, view.position);
        // Marks lie on the ground: before other blended things, whatever their distance.
        item.queue = item.material ? item.material->renderQueue : Material::TransparentQueue - 500;
        item.bounds = mesh.GetBounds();
        AddWorldSpaceBlended(item, influences);
    }
}

// Back to front within each queue.
void RenderQueue::SortBlended() {
    std::stable_sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });
}

} // namespace Platform
