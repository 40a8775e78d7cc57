/*
 * Turns a CityLayout into scene objects: meshes to draw, colliders to drive on, and props that
 * break loose when hit. BuildCity checks the layout, opens a build on the scene and lets one
 * Builder make a "City" root with the streets, chunks, plaza, edge, boulevard, bedrock and spawn
 * points under it. Geometry is gathered in MeshWriters, read once for the collider and then
 * finished into a renderer, while props are gathered as lists of mesh parts and merged. Knockable
 * props keep the range they occupy in those merged meshes, and the Builder collects them until the
 * end, when the root's manager takes them over.
 */
#include "platform/city/CityBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/city/CityBoulevard.h"
#include "platform/city/CityMeshes.h"
#include "platform/city/CityTextures.h"
#include "platform/city/KnockableProp.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Platform {
namespace {

using CityDetail::MeshWriter;

// Blocks per chunk side: a chunk's meshes are culled together, so this trades draw calls (fewer,
// bigger chunks) against what the renderer can skip behind the camera.
constexpr int ChunkBlocks = 2;
constexpr float BedrockDepth = 20.0f; // m below the road
constexpr float BedrockInset = 0.02f; // m below the surface it backs
constexpr float LostBelowWater = 2.0f; // m: a fallen prop this far under the water has gone

// What it takes to knock a prop over. Its joint gives way when holding it would take more than the
// break force within a step: a 1300 kg car meeting it at v m/s needs about 1300 v / 0.02 N, so a
// lamp goes at about 10 km/h, a tree at 14, a hydrant at 11 and a bin at a nudge. The break torque
// matches a hit at bumper height. Masses in kg, forces in N.
struct Toughness {
    float mass, breakForce;
};
constexpr Toughness LampToughness{150.0f, 180000.0f};
constexpr Toughness TreeToughness{250.0f, 250000.0f};
constexpr Toughness HydrantToughness{90.0f, 200000.0f};
// By the sum above this gives way at 40000 / 65000, about 0.6 m/s or 2 km/h.
constexpr Toughness BinToughness{25.0f, 40000.0f};
constexpr Toughness SignToughness{40.0f, 120000.0f}; // goes at about 7 km/h

// One set is made per Builder and shared by what it draws. Paving also covers the sea wall, the
// boulevard's wall and the stunt plaza's painted lines, and props also covers the ramps, so a
// change to either shows there too.
struct Materials {
    MaterialPtr road, paving, lawn, building, props, lampHead, water;

    static Materials Make() {
        Materials m;
        m.road = Material::Create(ShaderKind::Lit, Color::White());
        m.road->name = "CityRoad";
        m.road->SetMainTexture(CityTextures::RoadAtlas());
        m.road->pattern = SurfacePattern::Road;
        m.paving = Material::Create(ShaderKind::Lit, Color::White());
        m.paving->name = "CityPaving";
        m.paving->SetMainTexture(CityTextures::Paving());
        m.paving->pattern = SurfacePattern::Paving;
        m.lawn = Material::Create(ShaderKind::Lit, Color::White());
        m.lawn->name = "CityLawn";
        m.lawn->SetMainTexture(CityTextures::Grass());
        // Ground after everything that stands on it: a software rasteriser then shades only the
        // ground that shows between walls, cars and props, instead of shading it and painting over.
        for (const MaterialPtr& ground : {m.road, m.paving, m.lawn}) ground->renderQueue = Material::OpaqueQueue + 100;
        m.building = Material::Create(ShaderKind::Lit, Color::White());
        m.building->name = "CityBuilding";
        m.building->SetMainTexture(CityTextures::Window());
        m.building->pattern = SurfacePattern::Windows;
        // White and without a main texture: each MeshPart brings its own colour, which is what
        // lets differently coloured props be merged into one mesh and drawn with one material.
        m.props = Material::Create(ShaderKind::Lit, Color::White());
        m.props->name = "CityProps";
        // Lamp heads glow by themselves: no point lights, which would cost per pixel.
        m.lampHead = Material::Create(ShaderKind::Lit, Color(1.0f, 0.97f, 0.9f));
        m.lampHead->name = "CityLampHead";
        m.lampHead->SetColor(ShaderProperty::EmissionColor, Color(1.0f, 0.9f, 0.68f));
        m.lampHead->SetFloat(ShaderProperty::Intensity, 1.1f);
        m.water = Material::Create(ShaderKind::Lit, Color(0.24f, 0.56f, 0.80f));
        m.water->name = "CityWater";
        m.water->SetFloat(ShaderProperty::Smoothness, 0.85f);
        return m;
    }
};

// Holds the scene and the layout by reference, so both must outlive it. Its counts and its list of
// knockables build up as it goes, so use a fresh Builder for each city.
class Builder {
public:
    Builder(Scene& scene, const CityLayout& city) : scene_(scene), city_(city), materials_(Materials::Make()) {}

    // The hand-over to KnockableProps has to stay last: BuildChunks and BuildBoulevard both add to
    // knockables_ through BuildKnockables, and a prop added after the move would have no owner. A
    // city without knockables gets no manager.
    GameObject& Build() {
        GameObject& root = Create("City", nullptr);
        BuildRoads(root);
        BuildChunks(root);
        BuildPlaza(root);
        BuildEdge(root);
        BuildBoulevard(root);
        BuildBedrock(root);
        BuildSpawnPoints(root);
        if (!knockables_.empty()) {
            auto& manager = root.AddComponent<KnockableProps>();
            // Owners are set while the list is still here; the next line moves it into the
            // manager.
            for (const Ref<KnockableProp>& prop : knockables_) prop.Get()->owner = &manager;
            manager.props = std::move(knockables_);
            // A height, not a depth: with the water at -1 m, a prop counts as gone below -3 m.
            manager.lostBelow = city_.settings.waterLevel - LostBelowWater;
        }
        return root;
    }

    // Kept by Create, Render, Collide, Box and BuildKnockables. Objects or components added
    // without going through them are missing from the counts.
    CityBuildStats stats;

private:
    GameObject& Create(std::string name, GameObject* parent) {
        ++stats.objects;
        return parent ? scene_.CreateObject(std::move(name), *parent) : scene_.CreateObject(std::move(name));
    }

    // Null when the writer holds nothing.
    MeshRenderer* Render(GameObject& go, MeshPtr mesh, const MaterialPtr& material) {
        if (!mesh || mesh->Indices().empty()) return nullptr;
        ++stats.meshes;
        // Counted before the mesh is moved into the renderer below, after which the pointer is
        // empty.
        stats.triangles += int(mesh->TriangleCount());
        return &go.AddComponent<MeshRenderer>(std::move(mesh), material);
    }

    // An empty mesh adds no component and is not counted, so callers can pass a writer's collision
    // without checking it. They take Collision() before Finish() on the same writer; keep that
    // order in new code.
    void Collide(GameObject& go, std::shared_ptr<TriangleMesh> mesh) {
        if (!mesh || mesh->indices.empty()) return;
        ++stats.colliders;
        go.AddComponent<MeshCollider>(std::move(mesh));
    }

    // Takes the box in world space and stores its centre relative to the object: for an object at
    // (10, 0, 5), a box centred on (10, 2, 5) gets the centre (0, 2, 0). Only the position is
    // subtracted, so set it beforehand, and set the centre by hand for an object that is turned.
    void Box(GameObject& go, const Bounds& box, bool trigger = false) {
        ++stats.colliders;
        auto& c = go.AddComponent<BoxCollider>(box.Size());
        c.SetCenter(box.center - go.GetTransform().Position());
        if (trigger) c.SetIsTrigger(true);
    }

    // One tagged object per street. A city of 2 x 2 blocks has three streets each way, so six
    // objects, and its nine junctions are shared out among the three along X so that none is laid
    // twice.
    void BuildRoads(GameObject& root) {
        GameObject& roads = Create("Roads", &root);
        const float crossing = city_.settings.crossingLength;
        auto strip = [&](std::string name, auto&& fill) {
            MeshWriter out(name);
            fill(out);
            GameObject& go = Create(std::move(name), &roads);
            go.SetTag(city_.settings.roadTag);
            Collide(go, out.Collision());
            Render(go, out.Finish(), materials_.road);
        };
        // Streets along X carry the junctions of their row; streets along Z only their segments.
        for (size_t j = 0; j < city_.streetZ.size(); ++j)
            strip("RoadX" + std::to_string(j), [&](MeshWriter& out) {
                // The match is exact: a segment is picked up only if its start holds the very same
                // float as the street list. A coordinate worked out again and off by a rounding
                // error would leave a gap in the road.
                for (const RoadSegment& seg : city_.segments)
                    if (seg.alongX && seg.start.z == city_.streetZ[j]) {
                        // Each segment and junction is a piece of the street's mesh, so a long
                        // street need not be drawn or dropped as a whole. Every BeginPiece needs
                        // its EndPiece before the next one starts.
                        out.BeginPiece();
                        CityDetail::AppendRoadSegment(out, seg, crossing);
                        out.EndPiece();
                    }
                for (size_t i = 0; i < city_.streetX.size(); ++i) {
                    out.BeginPiece();
                    CityDetail::AppendJunction(out, city_.junctions[size_t(city_.JunctionIndex(int(i), int(j)))]);
                    out.EndPiece();
                }
            });
        for (size_t i = 0; i < city_.streetX.size(); ++i)
            strip("RoadZ" + std::to_string(i), [&](MeshWriter& out) {
                for (const RoadSegment& seg : city_.segments)
                    if (!seg.alongX && seg.start.x == city_.streetX[i]) {
                        out.BeginPiece();
                        CityDetail::AppendRoadSegment(out, seg, crossing);
                        out.EndPiece();
                    }
            });
    }

    // Buildings and props get meshes per block, the ground a mesh per chunk: walls hide what is
    // behind them, so their draws must sort front to back finely, and props are dropped past their
    // draw distance block by block, while flat ground hardly overlaps.
    struct Chunk {
        MeshWriter paving{"Pavement"}, lawn{"Lawn"};
        bool used = false;
    };
    // A prop that can be knocked over: its mesh parts in its block's lists, its pose and its boxes
    // (in its own space, standing on its base).
    struct Knockable {
        // Not copied, so it has to outlive the build; the callers pass string literals.
        const char* name;
        Vector3 base;
        Quaternion rotation;
        // Runs in the block's props and heads lists. A lamp that adds 3 parts to a list of 10 has
        // firstProp 10 and propCount 3. The parts of one prop must therefore be appended together,
        // with nothing else in between.
        size_t firstProp, propCount, firstHead, headCount;
        Bounds box, crown; // crown: a tree's, empty for anything else
        Toughness toughness;
    };
    // What one block gathers before its objects exist. The knockables refer to props and heads by
    // index, so those lists may grow but must not be reordered or trimmed once a knockable is
    // recorded. The boulevard borrows the type for its own lamps and signs and leaves the building
    // fields empty.
    struct BlockBuildings {
        MeshWriter mesh{"Buildings"};
        std::vector<Bounds> boxes;
        std::vector<MeshPart> props, heads;
        std::vector<Bounds> propBoxes;
        std::vector<Knockable> knockables;
    };

    // Rounded up, so an odd last column still gets a chunk: 5 blocks at 2 per chunk give (5 + 1) /
    // 2 = 3.
    int ChunksX() const { return (city_.settings.blocksX + ChunkBlocks - 1) / ChunkBlocks; }
    int ChunksZ() const { return (city_.settings.blocksZ + ChunkBlocks - 1) / ChunkBlocks; }

    // The block a point lies in, by grid position (points past the grid go to the edge block).
    size_t BlockOf(Vector3 p) const {
        const CitySettings& s = city_.settings;
        // A cell runs from one street line to the next, which relies on the streets being evenly
        // spaced. With 60 m blocks and 12 m roads the pitch is 72 m, so a point 100 m past the
        // first street is in cell 1, and one 5 m before it is clamped to cell 0.
        const float pitch = s.blockSize + s.roadWidth;
        const int gx = std::clamp(int(std::floor((p.x - city_.streetX.front()) / pitch)), 0, s.blocksX - 1);
        const int gz = std::clamp(int(std::floor((p.z - city_.streetZ.front()) / pitch)), 0, s.blocksZ - 1);
        return size_t(city_.BlockIndex(gx, gz));
    }

    // The chunk a point belongs to, by the block it lies in.
    size_t ChunkOf(Vector3 p) const {
        // Undoes the row-by-row block index. With 5 blocks along X, block 13 is at (3, 2), which
        // is chunk (1, 1), or index 1 + 1 * 3 = 4.
        const int block = int(BlockOf(p)), gx = block % city_.settings.blocksX, gz = block / city_.settings.blocksX;
        return size_t(gx / ChunkBlocks + (gz / ChunkBlocks) * ChunksX());
    }

    // Works in two passes. The first sorts the layout's ground into chunks and its buildings and
    // props into blocks, making no objects; the second makes the chunk objects and then hangs each
    // block's meshes and colliders under its chunk.
    void BuildChunks(GameObject& root) {
        std::vector<Chunk> chunks(size_t(ChunksX() * ChunksZ()));
        // Runs parallel to city_.blocks and keeps its size from here on, so the references handed
        // out by blockOf stay valid while the lists inside them grow.
        std::vector<BlockBuildings> blocks(city_.blocks.size());
        const CityDetail::PropMeshes props = CityDetail::PropMeshes::Make();
        // Seeded from the city's own seed, so the same settings give the same building details
        // each time. The XOR starts a different sequence from a generator given the bare seed.
        Random detail(city_.settings.seed ^ 0xB11D1265ull);
        for (const CityBlock& block : city_.blocks) {
            if (block.kind == BlockKind::Plaza) continue;  // its own object, tagged as road
            Chunk& c = chunks[ChunkOf(block.area.center)];
            c.used = true;
            c.paving.BeginPiece();
            c.lawn.BeginPiece();
            CityDetail::AppendBlockGround(c.paving, c.lawn, block, city_);
            c.paving.EndPiece();
            c.lawn.EndPiece();
        }
        for (const Building& b : city_.buildings) {
            // A building that names no existing block is left out altogether, neither drawn nor
            // solid.
            if (b.block < 0 || size_t(b.block) >= blocks.size()) continue;
            BlockBuildings& out = blocks[size_t(b.block)];
            out.mesh.BeginPiece();
            CityDetail::AppendBuilding(out.mesh, b, city_.settings, detail);
            out.mesh.EndPiece();
            // The base is the middle of the footprint at ground level, so the box is lifted by
            // half its height: a 30 m building standing at 0.15 m gets its centre at 15.15 m.
            out.boxes.push_back(Bounds(b.base + Vector3(0, b.size.y * 0.5f, 0), b.size));
        }
        // Lamps, trees, bins and hydrants go with the block they stand in (one past the grid joins the
        // nearest). Knockable ones keep where their parts are, to become bodies once merged.
        auto blockOf = [&](Vector3 p) -> BlockBuildings& { return blocks[BlockOf(p)]; };
        // Either way the props look the same and go into the same merged meshes. When this is off
        // they get fixed boxes in propBoxes instead of bodies of their own.
        const bool knockable = city_.settings.knockableProps;
        // Call it straight after the prop's parts are appended, with the list sizes from before:
        // the counts are simply how much the lists have grown since.
        auto add = [&](BlockBuildings& c, const char* name, Vector3 base, Quaternion rotation, size_t props0, size_t heads0,
                       Bounds box, Bounds crown, Toughness toughness) {
            if (!knockable) {
                c.propBoxes.push_back(Bounds(base + rotation * box.center, box.Size()));
                return;
            }
            c.knockables.push_back({name, base, rotation, props0, c.props.size() - props0, heads0, c.heads.size() - heads0, box,
                                    crown, toughness});
        };
        for (const StreetLamp& lamp : city_.lamps) {
            if (lamp.block == BoulevardBlock) continue; // built with the boulevard
            BlockBuildings& c = blockOf(lamp.base);
            // Taken before AppendLamp, because these sizes are the indices its first parts will
            // get.
            const size_t props0 = c.props.size(), heads0 = c.heads.size();
            CityDetail::AppendLamp(c.props, c.heads, lamp, props);
            const float t = CityDetail::PoleThickness, h = CityDetail::LampHeight;
            add(c, "Lamp", lamp.base, Quaternion::LookRotation(lamp.facing), props0, heads0, Bounds({0, h * 0.5f, 0}, {t, h, t}),
                Bounds(), LampToughness);
        }
        for (const Tree& tree : city_.trees) {
            BlockBuildings& c = blockOf(tree.base);
            const size_t props0 = c.props.size(), heads0 = c.heads.size();
            CityDetail::AppendTree(c.props, tree, props);
            const float t = CityDetail::TrunkThickness;
            // Tall trees stay fixed even when props can be knocked over. Their box covers the
            // lower half of the height: a 9 m tree gets one 4.5 m tall, centred 2.25 m above its
            // base. The continue skips add, so no body is made for them.
            if (!knockable || tree.height > city_.settings.smallTreeHeight) { // a static trunk
                const float h = tree.height * 0.5f;
                c.propBoxes.push_back(Bounds(tree.base + Vector3(0, h * 0.5f, 0), {t, h, t}));
                continue;
            }
            // The crown box starts where the trunk ends. With a height of 5 m and a trunk share of
            // 0.4, the trunk is 2 m, the crown 3 m and its centre 3.5 m up. r is the box's full
            // width, not half of it: a crown radius of 2 m gives 2.4 m, well inside the 4 m the
            // crown spans.
            const float trunk = tree.height * CityDetail::TrunkShare, crown = tree.height - trunk, r = tree.crownRadius * 1.2f;
            add(c, "Tree", tree.base, Quaternion::Identity(), props0, heads0, Bounds({0, trunk * 0.5f, 0}, {t, trunk, t}),
                Bounds({0, trunk + crown * 0.5f, 0}, {r, crown, r}), TreeToughness);
        }
        for (const StreetProp& prop : city_.furniture) {
            if (prop.block == BoulevardBlock) continue;
            BlockBuildings& c = blockOf(prop.base);
            const size_t props0 = c.props.size(), heads0 = c.heads.size();
            CityDetail::AppendStreetProp(c.props, prop, props);
            const bool bin = prop.kind == StreetPropKind::Bin;
            // A bin's box is as wide as the bin; a hydrant's is wider than it is deep, so a radius
            // of 0.15 m gives 0.45 m by 0.3 m.
            const float w = bin ? CityDetail::BinRadius * 2.0f : CityDetail::HydrantRadius * 3.0f;
            const float h = bin ? CityDetail::BinHeight : CityDetail::HydrantHeight;
            add(c, bin ? "Bin" : "Hydrant", prop.base, Quaternion::LookRotation(prop.facing), props0, heads0,
                Bounds({0, h * 0.5f, 0}, {w, h, bin ? w : CityDetail::HydrantRadius * 2.0f}), Bounds(),
                bin ? BinToughness : HydrantToughness);
        }
        // Filled for each chunk, even one without ground of its own, so that the loop over the
        // blocks below finds a parent for any block, the plaza's included.
        std::vector<GameObject*> chunkObjects(chunks.size(), nullptr);
        for (int cz = 0; cz < ChunksZ(); ++cz) {
            for (int cx = 0; cx < ChunksX(); ++cx) {
                const size_t index = size_t(cx + cz * ChunksX());
                Chunk& c = chunks[index];
                GameObject& chunk = Create("Chunk" + std::to_string(cx) + "_" + std::to_string(cz), &root);
                chunkObjects[index] = &chunk;
                GameObject& ground = Create("Pavement", &chunk);
                {
                    // Pavement and lawn share one collider, so the lawn's vertices are added after
                    // the paving's and its indices are shifted to match: behind 100 paving
                    // vertices, lawn index 3 becomes 103. The "Lawn" object below is for drawing
                    // only.
                    auto collision = c.paving.Collision();
                    const auto lawn = c.lawn.Collision();
                    // Must be read before the insert, while it is still the paving's own vertex
                    // count.
                    const auto base = uint32_t(collision->vertices.size());
                    collision->vertices.insert(collision->vertices.end(), lawn->vertices.begin(), lawn->vertices.end());
                    for (uint32_t i : lawn->indices) collision->indices.push_back(base + i);
                    Collide(ground, std::move(collision));
                }
                Render(ground, c.paving.Finish(), materials_.paving);
                if (!c.lawn.Empty()) Render(Create("Lawn", &chunk), c.lawn.Finish(), materials_.lawn);
            }
        }
        const float propDistance = city_.settings.propDrawDistance;
        // The plaza's block is not skipped here: its ground is built elsewhere, but props that
        // stand on it are gathered in its entry like any others.
        for (size_t b = 0; b < blocks.size(); ++b) {
            BlockBuildings& c = blocks[b];
            const CityBlock& block = city_.blocks[b];
            GameObject* chunk = chunkObjects[ChunkOf(block.area.center)];
            if (!c.mesh.Empty()) {
                GameObject& go = Create("Buildings" + std::to_string(block.gridX) + "_" + std::to_string(block.gridZ), chunk);
                Render(go, c.mesh.Finish(), materials_.building);
                for (const Bounds& box : c.boxes) Box(go, box);
            }
            MeshRenderer* merged = nullptr;
            MeshRenderer* heads = nullptr;
            GameObject* propsObject = nullptr;
            // The fixed boxes can sit inside this test because whatever adds one has first
            // appended its mesh parts.
            if (!c.props.empty()) {
                GameObject& go = Create("Props", chunk);
                propsObject = &go;
                if ((merged = Render(go, MeshBuilder::Merge(c.props), materials_.props))) merged->cullDistance = propDistance;
                for (const Bounds& box : c.propBoxes) Box(go, box);
            }
            // Lamp heads need a mesh of their own because they glow with a different material.
            // Both renderers are kept for BuildKnockables, whose props point into them.
            if (!c.heads.empty())
                if ((heads = Render(Create("LampHeads", chunk), MeshBuilder::Merge(c.heads), materials_.lampHead)))
                    heads->cullDistance = propDistance;
            if (propsObject) BuildKnockables(c, *propsObject, merged, heads);
        }
    }

    // Where each part's vertices and indices start in the mesh Merge makes of `parts` (one past the
    // end last).
    static std::vector<std::pair<uint32_t, uint32_t>> MergedOffsets(const std::vector<MeshPart>& parts) {
        // Running totals as {vertices, indices}. Parts of 24 vertices and 36 indices, then 8 and
        // 12, give (0, 0), (24, 36), (32, 48), and the extra last entry lets any run be measured
        // as end minus start. This must follow the layout Merge produces: parts in list order,
        // with nothing between them.
        std::vector<std::pair<uint32_t, uint32_t>> at(parts.size() + 1, {0u, 0u});
        for (size_t i = 0; i < parts.size(); ++i) {
            const Mesh* mesh = parts[i].mesh;
            at[i + 1].first = at[i].first + (mesh ? uint32_t(mesh->Vertices().size()) : 0u);
            // Counts whole triangles: 37 indices count as 36. A part without a mesh takes no room
            // but keeps its entry, so part numbers still match.
            at[i + 1].second = at[i].second + (mesh ? uint32_t(mesh->Indices().size() / 3 * 3) : 0u);
        }
        return at;
    }

    // Gives each recorded prop an object with a collider, a body and a joint. What is seen of the
    // prop stays in the block's merged meshes; the object is only told which vertices and indices
    // there are its own. The lists in c must therefore be the same ones, unchanged, that merged
    // and heads were made from.
    void BuildKnockables(const BlockBuildings& c, GameObject& parent, MeshRenderer* merged, MeshRenderer* heads) {
        if (c.knockables.empty()) return;
        const auto propAt = MergedOffsets(c.props), headAt = MergedOffsets(c.heads);
        for (const Knockable& k : c.knockables) {
            GameObject& go = Create(k.name, &parent);
            go.GetTransform().SetPositionAndRotation(k.base, k.rotation);
            Box(go, k.box);
            // Box took k.box for a world box and subtracted the object's position, but it is
            // already in the prop's own space. Without this line a lamp at (40, 0, 10) would have
            // its collider 40 m away along X.
            go.GetComponent<BoxCollider>()->SetCenter(k.box.center);
            if (k.crown.Size().SqrMagnitude() > 0.0f) {
                GameObject& crown = Create("Crown", &go);
                crown.GetTransform().SetLocalPosition(k.crown.center);
                // The box is centred on the child's world position, so its centre comes out as
                // zero. The position has to be set first for that to hold.
                Box(crown, Bounds(crown.GetTransform().Position(), k.crown.Size()));
            }
            // Unarmed (a static collider) until KnockableProps arms it.
            auto& body = go.AddComponent<RigidBody>();
            body.SetMass(k.toughness.mass);
            body.SetEnabled(false);
            auto& joint = go.AddComponent<FixedJoint>();
            joint.SetBreakForce(k.toughness.breakForce);
            // Force times half the height of the prop's top. A 6 m lamp holds 180000 * 3 = 540000
            // N m; for a tree the top is that of its crown, not of the trunk box.
            joint.SetBreakTorque(k.toughness.breakForce * 0.5f * std::max(k.box.Max().y, k.crown.Max().y));
            joint.SetEnabled(false);
            // A soft patch on the pavement at its foot; a tree's is its crown's, seen from the sun.
            const Vector3 foot = k.crown.Size().SqrMagnitude() > 0.0f ? k.crown.Size() : k.box.Size();
            // The floor of 0.3 m keeps a thin pole's patch visible, at least 0.36 m across after
            // the margin; a crown 2.4 m wide gets 2.88 m.
            auto& shadow = go.AddComponent<ContactShadow>(Vector2(std::max(foot.x, 0.3f) * 1.2f, std::max(foot.z, 0.3f) * 1.2f));
            shadow.roundness = 1.0f;
            shadow.groundHeight = k.base.y;
            shadow.opacity = 0.45f;
            auto& prop = go.AddComponent<KnockableProp>();
            prop.builtPosition = k.base;
            prop.builtRotation = k.rotation;
            prop.cullDistance = city_.settings.propDrawDistance;
            // Ranges are stored as first vertex, vertex count, first index, index count. Entries
            // fill from the front, so a lamp with both a post and a head uses two and a prop
            // without a glowing part uses one.
            if (merged && k.propCount > 0) {
                const auto from = propAt[k.firstProp], to = propAt[k.firstProp + k.propCount];
                prop.parts[size_t(prop.partCount++)] = {merged, from.first, to.first - from.first, from.second, to.second - from.second};
            }
            if (heads && k.headCount > 0) {
                const auto from = headAt[k.firstHead], to = headAt[k.firstHead + k.headCount];
                prop.parts[size_t(prop.partCount++)] = {heads, from.first, to.first - from.first, from.second, to.second - from.second};
            }
            ++stats.knockables;
            knockables_.emplace_back(&prop);
        }
    }

    // Indexes the blocks with plazaBlock unchecked; BuildCity has already made sure that it is in
    // range.
    void BuildPlaza(GameObject& root) {
        const CityBlock& block = city_.blocks[size_t(city_.plazaBlock)];
        GameObject& plaza = Create("Plaza", &root);
        plaza.SetTag(city_.settings.roadTag);
        // AppendBlockGround wants a lawn writer as well. Whatever it puts there for the plaza is
        // dropped, neither drawn nor solid.
        MeshWriter ground("Plaza"), unused("Unused");
        CityDetail::AppendBlockGround(ground, unused, block, city_);
        Collide(plaza, ground.Collision());
        Render(plaza, ground.Finish(), materials_.paving);
        BuildRamps(plaza, city_.ramps, "Ramp");
    }

    // Each ramp its own drivable object with its collider; all of them drawn as one mesh.
    void BuildRamps(GameObject& parent, const std::vector<Ramp>& ramps, const std::string& name) {
        // Keeps the ramps' meshes alive until the merge at the end: the parts hold bare pointers
        // to them.
        std::vector<MeshPtr> meshes;
        std::vector<MeshPart> parts;
        for (size_t i = 0; i < ramps.size(); ++i) {
            const Ramp& ramp = ramps[i];
            MeshPtr mesh = CityDetail::RampMesh(ramp);
            const Quaternion rotation = Quaternion::Euler(0.0f, ramp.yaw, 0.0f);
            GameObject& go = Create(name + std::to_string(i), &parent);
            go.SetTag(city_.settings.roadTag);
            go.GetTransform().SetPositionAndRotation(ramp.position, rotation);
            auto collision = std::make_shared<TriangleMesh>();
            for (const Vertex& v : mesh->Vertices()) collision->vertices.push_back(v.position);
            collision->indices = mesh->Indices();
            Collide(go, std::move(collision));
            // The ramp's mesh is in its own space. The collider is placed by the object's pose and
            // the drawn copy by this matrix, so both must use the same position and rotation. The
            // merged vertices end up in world space, which is why the object that draws them is
            // left unmoved.
            parts.push_back({mesh.get(), Matrix4x4::TRS(ramp.position, rotation, Vector3::One()), Color32(255, 255, 255)});
            meshes.push_back(std::move(mesh));
        }
        if (!parts.empty()) Render(Create(name + "s", &parent), MeshBuilder::Merge(parts), materials_.props);
    }

    // Called by BuildBoulevard, which it hangs under, so a city without a boulevard gets no stunt
    // plaza either.
    void BuildStuntPlaza(GameObject& parent) {
        const StuntPlaza& plaza = city_.stuntPlaza;
        if (!plaza.Present()) return;
        GameObject& go = Create("StuntPlaza", &parent);
        go.SetTag(city_.settings.roadTag);
        MeshWriter ground("StuntPlaza"), paint("StuntPlazaPaint"), pad("DriftPad");
        CityDetail::AppendStuntPlaza(ground, paint, pad, city_);
        // The plaza's ground is the one collider for the whole surface; the paint and the drift
        // pad over it are only drawn.
        Collide(go, ground.Collision());
        Render(go, ground.Finish(), materials_.paving);
        Render(Create("StuntPlazaPaint", &go), paint.Finish(), materials_.paving);
        Render(Create("DriftPad", &go), pad.Finish(), materials_.road);
        std::vector<Ramp> ramps;
        // Strips each stunt ramp down to its plain Ramp so that BuildRamps can serve both plazas.
        for (const StuntRamp& r : plaza.ramps) ramps.push_back(r.ramp);
        BuildRamps(go, ramps, "StuntRamp");
    }

    // The ground's colliders are sheets with no thickness: a small body knocked hard enough moves
    // more than its own size in a step and ends half beneath one, which then pushes it down. Solid
    // boxes just under the road and under each block's top push anything that gets through back up;
    // rays and wheels still meet the sheets first.
    void BuildBedrock(GameObject& root) {
        GameObject& bedrock = Create("Bedrock", &root);
        const Bounds land = city_.bounds;
        const float depth = BedrockDepth;
        // The road is at height 0, so this box fills everything from 20 m down to 2 cm below it,
        // over the whole of the city's bounds.
        Box(bedrock, Bounds::FromMinMax({land.Min().x, -depth, land.Min().z}, {land.Max().x, -BedrockInset, land.Max().z}));
        for (const CityBlock& block : city_.blocks) {
            const Vector3 lo = block.area.Min(), hi = block.area.Max();
            // A block needs its own box only where it rises above the road: a top at 0.15 m gives
            // a box up to 0.13 m, while a flat block is already covered by the land box.
            if (hi.y - BedrockInset <= 0.0f) continue;
            Box(bedrock, Bounds::FromMinMax({lo.x, -depth, lo.z}, {hi.x, hi.y - BedrockInset, hi.z}));
        }
    }

    void BuildEdge(GameObject& root) {
        const CitySettings& s = city_.settings;
        GameObject& promenade = Create("Promenade", &root);
        MeshWriter paving("Promenade");
        CityDetail::AppendPromenade(paving, city_);
        Collide(promenade, paving.Collision());
        Render(promenade, paving.Finish(), materials_.paving);

        GameObject& wall = Create("SeaWall", &root);
        MeshWriter stone("SeaWall");
        for (const Bounds& box : city_.seaWalls) {
            stone.Sides(box.Min(), box.Max(), Color32(236, 232, 222), CityTextures::PavingPeriod);
            // Texture coordinates come from the world position, one repeat per PavingPeriod
            // metres, so the pattern runs on unbroken from one wall box to the next.
            auto uv = [](float x, float z) { return Vector2(x / CityTextures::PavingPeriod, z / CityTextures::PavingPeriod); };
            stone.Top(box.Min().x, box.Min().z, box.Max().x, box.Max().z, box.Max().y, Color32(246, 244, 238), uv);
            Box(wall, box);
        }
        Render(wall, stone.Finish(), materials_.paving);

        // A frame round the city rather than one plane under it: nothing is shaded beneath the streets.
        GameObject& water = Create("Water", &root);
        MeshWriter sea("Water");
        const Vector3 lo = city_.bounds.Min(), hi = city_.bounds.Max();
        const float e = s.waterExtent, y = s.waterLevel;
        auto none = [](float, float) { return Vector2(0, 0); };
        const Color32 white(255, 255, 255);
        // The first two strips take the full width with the corners, and the other two fit between
        // them, so nothing overlaps. For a city from -100 to 100 and an extent of 400, they are
        // 1000 x 400 m and 400 x 200 m. The water has no collider.
        sea.Top(lo.x - e, lo.z - e, hi.x + e, lo.z, y, white, none);
        sea.Top(lo.x - e, hi.z, hi.x + e, hi.z + e, y, white, none);
        sea.Top(lo.x - e, lo.z, lo.x, hi.z, y, white, none);
        sea.Top(hi.x, lo.z, hi.x + e, hi.z, y, white, none);
        Render(water, sea.Finish(), materials_.water);

        for (size_t i = 0; i < city_.deathZones.size(); ++i) {
            GameObject& zone = Create("DeathZone" + std::to_string(i), &root);
            zone.SetTag(s.deathZoneTag);
            // Set before Box reads it, so the trigger is centred on its own object.
            zone.GetTransform().SetPosition(city_.deathZones[i].center);
            Box(zone, city_.deathZones[i], true);
        }
    }

    // The ground comes first, then the stunt plaza and the wall, then the lamps and signs marked
    // BoulevardBlock, which BuildChunks passes over. Only the carriageway carries the road tag
    // here; pavement, lawn and wall are solid but untagged.
    void BuildBoulevard(GameObject& root) {
        const Boulevard& b = city_.boulevard;
        if (!b.Present()) return;
        GameObject& boulevard = Create("Boulevard", &root);
        MeshWriter road("BoulevardRoad"), paving("BoulevardPaving"), lawn("BoulevardLawn"), wall("BoulevardWall");
        CityDetail::AppendBoulevard(road, paving, lawn, wall, city_);
        GameObject& carriageway = Create("BoulevardRoad", &boulevard);
        carriageway.SetTag(city_.settings.roadTag);
        Collide(carriageway, road.Collision());
        Render(carriageway, road.Finish(), materials_.road);
        GameObject& pavement = Create("BoulevardPaving", &boulevard);
        Collide(pavement, paving.Collision());
        Render(pavement, paving.Finish(), materials_.paving);
        GameObject& island = Create("BoulevardLawn", &boulevard);
        Collide(island, lawn.Collision());
        Render(island, lawn.Finish(), materials_.lawn);
        BuildStuntPlaza(boulevard);
        GameObject& stone = Create("BoulevardWall", &boulevard);
        Collide(stone, wall.Collision());
        Render(stone, wall.Finish(), materials_.paving);
        // Lamps and signs stand on breakable joints as in the streets: one mesh of their parts and
        // one of the lamp heads, each run of a few props along the loop a piece of them culled on its own.
        const CityDetail::PropMeshes props = CityDetail::PropMeshes::Make();
        BlockBuildings c;
        // Must stay in step with c.knockables: draw below looks up both with the same index.
        std::vector<Bounds> around; // each knockable's, in order
        // The arm's length plus half a metre, used in all four directions, so the bounds hold
        // whichever way a lamp faces. An arm of 1.5 m gives a square 4 m across.
        const float t = CityDetail::PoleThickness, h = CityDetail::LampHeight, reach = CityDetail::LampArm + 0.5f;
        auto knockable = [&](const char* name, Vector3 base, Vector3 facing, size_t props0, size_t heads0, Bounds box, Toughness tough) {
            c.knockables.push_back({name, base, Quaternion::LookRotation(facing), props0, c.props.size() - props0, heads0,
                                    c.heads.size() - heads0, box, Bounds(), tough});
            around.push_back(Bounds::FromMinMax(base - Vector3(reach, 0, reach), base + Vector3(reach, box.Max().y + 0.5f, reach)));
        };
        for (const StreetLamp& lamp : city_.lamps) {
            if (lamp.block != BoulevardBlock) continue;
            const size_t props0 = c.props.size(), heads0 = c.heads.size();
            CityDetail::AppendLamp(c.props, c.heads, lamp, props);
            knockable("Lamp", lamp.base, lamp.facing, props0, heads0, Bounds({0, h * 0.5f, 0}, {t, h, t}), LampToughness);
        }
        for (const StreetProp& sign : city_.furniture) {
            if (sign.block != BoulevardBlock) continue;
            const size_t props0 = c.props.size(), heads0 = c.heads.size();
            CityDetail::AppendStreetProp(c.props, sign, props);
            const float sh = CityDetail::SignHeight;
            knockable("Sign", sign.base, sign.facing, props0, heads0, Bounds({0, sh * 0.5f, 0}, {CityDetail::SignWidth, sh, t}),
                      SignToughness);
        }
        if (c.knockables.empty()) return;
        constexpr size_t PropsPerPiece = 6;
        auto draw = [&](GameObject& go, const std::vector<MeshPart>& parts, const MaterialPtr& material, bool headsList) {
            MeshPtr mesh = MeshBuilder::Merge(parts);
            // The cast is needed because a lambda without a stated return type must return the
            // same type everywhere, and a plain nullptr is not a MeshRenderer*.
            if (!mesh) return static_cast<MeshRenderer*>(nullptr);
            const auto at = MergedOffsets(parts);
            std::vector<MeshPiece> pieces;
            // Groups are cut by position in the list, lamps first and then signs: 14 props give 0
            // to 5, 6 to 11 and 12 to 13. This works because each prop's parts follow directly on
            // those of the one before, so a group is one unbroken run of indices.
            for (size_t first = 0; first < c.knockables.size(); first += PropsPerPiece) {
                const size_t last = std::min(c.knockables.size(), first + PropsPerPiece) - 1;
                const Knockable &k0 = c.knockables[first], &k1 = c.knockables[last];
                const size_t from = headsList ? k0.firstHead : k0.firstProp;
                const size_t to = headsList ? k1.firstHead + k1.headCount : k1.firstProp + k1.propCount;
                // A group may have nothing in this list, such as a run of signs when the lamp
                // heads are drawn, and then gets no piece.
                if (to <= from) continue;
                Bounds bounds = around[first];
                for (size_t k = first + 1; k <= last; ++k) bounds.Encapsulate(around[k]);
                pieces.push_back({at[from].second, at[to].second - at[from].second, bounds});
            }
            // Has to come before Render, which takes the mesh away.
            mesh->SetPieces(std::move(pieces));
            MeshRenderer* r = Render(go, std::move(mesh), material);
            if (r) r->cullDistance = city_.settings.propDrawDistance;
            return r;
        };
        GameObject& standing = Create("BoulevardProps", &boulevard);
        MeshRenderer* merged = draw(standing, c.props, materials_.props, false);
        MeshRenderer* heads = draw(Create("BoulevardLampHeads", &boulevard), c.heads, materials_.lampHead, true);
        BuildKnockables(c, standing, merged, heads);
    }

    void BuildSpawnPoints(GameObject& root) {
        // The first keeps the plain name and the rest are numbered from 1: "SpawnPoint",
        // "SpawnPoint1", "SpawnPoint2".
        for (size_t i = 0; i < city_.spawnPoints.size(); ++i) {
            const SpawnPoint& sp = city_.spawnPoints[i];
            GameObject& go = Create(i == 0 ? std::string("SpawnPoint") : "SpawnPoint" + std::to_string(i), &root);
            go.GetTransform().SetPositionAndRotation(sp.position, Quaternion::Euler(0.0f, sp.yaw, 0.0f));
        }
    }

    Scene& scene_;
    // Not a copy: the layout must stay alive and unchanged until Build returns.
    const CityLayout& city_;
    Materials materials_;
    std::vector<Ref<KnockableProp>> knockables_; // for the root's KnockableProps
};

} // namespace

// Returns the city's root, which belongs to the scene. stats may be null; otherwise it is
// overwritten, not added to.
GameObject& BuildCity(Scene& scene, const CityLayout& layout, CityBuildStats* stats) {
    const CitySettings& s = layout.settings;
    // The Builder indexes these lists by grid position without checking again, so their sizes must
    // agree here. A city of 5 x 4 blocks needs 20 blocks, 6 and 5 streets, and 6 * 5 = 30
    // junctions.
    const bool consistent = s.blocksX >= 1 && s.blocksZ >= 1 && layout.blocks.size() == size_t(s.blocksX) * size_t(s.blocksZ) &&
                            layout.streetX.size() == size_t(s.blocksX + 1) && layout.streetZ.size() == size_t(s.blocksZ + 1) &&
                            layout.junctions.size() == layout.streetX.size() * layout.streetZ.size() &&
                            layout.plazaBlock >= 0 && size_t(layout.plazaBlock) < layout.blocks.size();
    if (!consistent) {
        Log::Error("city: BuildCity was given an empty or inconsistent layout; building one from its settings instead");
        // Nothing has been added to the scene yet, so starting over leaves no remains. The local
        // layout lives until the inner call returns, which is as long as its Builder needs it. The
        // inner call checks it again, so GenerateCityLayout must return a layout that passes.
        const CityLayout fallback = GenerateCityLayout(layout.settings);
        return BuildCity(scene, fallback, stats);
    }
    // Brackets the whole build; a new early return between here and EndBuild would leave the
    // scene's build open.
    scene.BeginBuild();
    Builder builder(scene, layout);
    GameObject& root = builder.Build();
    scene.EndBuild();
    if (stats) *stats = builder.stats;
    return root;
}

} // namespace Platform
