/*
 * Turns a short rim description into one merged mesh, and builds the tyre the same way from a
 * fixed section. Round parts (lip, brake, hub, disc plate) are profiles of depth and radius spun
 * about the X axis by Lathed; spokes and slots are flat-faced bars laid between two points of the
 * face. BuildRim collects the pieces as raw pointers in one list and their owners in a second,
 * which has to stay alive until the merge at the end.
 */
#include "Content/Cars/RimDesigns.h"

#include <cmath>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/render/LoftMesh.h"
#include "platform/render/MeshBuilder.h"

namespace Vordane {
namespace {

using namespace Platform;

constexpr int RimSegments = 16;
constexpr int TyreSegments = 16;
const Color32 Polished(232, 234, 238), BrakeDark(34, 35, 39), Rubber(24, 24, 26), Sidewall(40, 40, 44);
const Color32 Silver(200, 204, 212), Gunmetal(78, 82, 90), Black(30, 31, 34), Gold(214, 170, 72),
    Bronze(150, 104, 58), White(236, 236, 232), Red(196, 30, 34), Chrome(226, 230, 236), Steel(124, 128, 136);

// Columns follow the fields of RimDesign. The count is of spokes, not tips: "Forked ten" has 5
// because Split doubles them. If WheelVariantCount grew without new rows here, the extra entries
// would be zeroed, with a null name and no spokes.
constexpr std::array<RimDesign, WheelVariantCount> Designs = {{
    {"Classic five", 5, SpokeStyle::Straight, 0.2f, 0.12f, false, Silver},
    {"Forked ten", 5, SpokeStyle::Split, 0.1f, 0.14f, false, Silver},
    {"Deep six", 6, SpokeStyle::Straight, 0.22f, 0.38f, true, Gunmetal},
    {"Turbine", 12, SpokeStyle::Twisted, 0.08f, 0.1f, false, Silver},
    {"Lattice", 8, SpokeStyle::Mesh, 0.06f, 0.16f, true, Gold},
    {"Steelie", 8, SpokeStyle::Disc, 0.2f, 0.2f, false, Steel},
    {"Tri-star", 3, SpokeStyle::Star, 0.16f, 0.08f, false, White},
    {"Black seven", 7, SpokeStyle::Straight, 0.14f, 0.22f, true, Black},
    {"Bronze four", 4, SpokeStyle::Straight, 0.3f, 0.1f, false, Bronze},
    {"Wire", 16, SpokeStyle::Straight, 0.04f, 0.24f, false, Chrome},
    {"Forked deep", 5, SpokeStyle::Split, 0.12f, 0.34f, true, Gunmetal},
    {"Red blades", 6, SpokeStyle::Twisted, 0.14f, 0.12f, false, Red},
    {"Black star", 5, SpokeStyle::Star, 0.12f, 0.18f, false, Black},
    {"Fine lattice", 10, SpokeStyle::Mesh, 0.045f, 0.2f, true, Silver},
    {"Aero", 5, SpokeStyle::Disc, 0.3f, 0.06f, false, White},
}};

// Profile points are (x, radius), so a point with radius 0 closes the shape on the axis.
MeshPtr Lathed(std::span<const Vector2> profile, int segments, Color32 color) {
    const std::vector<LoftMesh::Outline> circles = LoftMesh::Lathe(profile, segments);
    return LoftMesh::Build(circles, [color](int, int, Color32& c) {
        c = color;
        return true;
    });
}

// A bar of the face between two points in the YZ plane at depths x0 (hub end) and x1 (lip end):
// `inner` and `outer` wide, 0.08 deep. Its front leans towards +X.
void Bar(std::vector<MeshPart>& parts, std::vector<MeshPtr>& keep, Vector3 from, Vector3 to, float inner, float outer,
         Color32 color) {
    const Vector3 along = to - from;
    // Lies in the YZ plane, square to the bar, so the width never tilts out of the face. It needs
    // from and to at different places in that plane, or the cross product is zero.
    const Vector3 side = Vector3::Cross(Vector3::Right(), along).Normalized();
    const float depth = 0.08f;
    auto mesh = std::make_shared<Mesh>("Spoke");
    auto& v = mesh->Vertices();
    const Vector3 back = Vector3::Right() * -depth;
    // Corners 0 to 3 are the front, 4 to 7 the same four moved back by the depth; the face table
    // below relies on this numbering.
    const Vector3 c[8] = {from - side * (inner * 0.5f), from + side * (inner * 0.5f), to + side * (outer * 0.5f),
                          to - side * (outer * 0.5f),   from - side * (inner * 0.5f) + back, from + side * (inner * 0.5f) + back,
                          to + side * (outer * 0.5f) + back, to - side * (outer * 0.5f) + back};
    // Front, two sides: flat faces (the back is never seen).
    const int faces[3][4] = {{0, 1, 2, 3}, {1, 5, 6, 2}, {4, 0, 3, 7}};
    const Vector3 middle = (from + to) * 0.5f + back * 0.5f;
    for (const auto& f : faces) {
        Vector3 a = c[f[0]], b = c[f[1]], cc = c[f[2]], d = c[f[3]];
        Vector3 n = Vector3::Cross(b - a, cc - a);
        // A normal pointing towards the bar's middle means the face is wound the wrong way.
        // Swapping b and d reverses it but keeps the diagonal from a to cc, which both triangles
        // share.
        if (Vector3::Dot(n, (a + cc) * 0.5f - middle) < 0.0f) {
            std::swap(b, d);
            n = Vector3::Cross(b - a, cc - a);
        }
        n = n.Normalized();
        const auto base = uint32_t(v.size());
        // Each face gets four vertices of its own: shared corners could hold only one normal and
        // would lose the hard edges. They are white because the colour travels with the part.
        for (const Vector3& p : {a, b, cc, d}) v.push_back({p, n, {0, 0}, Color32(255, 255, 255)});
        mesh->Indices().insert(mesh->Indices().end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->Apply();
    parts.push_back({mesh.get(), Matrix4x4::Identity(), color});
    keep.push_back(std::move(mesh));
}

// A point of the face at radius r and angle a (radians) at depth x.
Vector3 OnFace(float x, float r, float a) { return {x, r * std::cos(a), r * std::sin(a)}; }

} // namespace

const std::array<RimDesign, WheelVariantCount>& RimDesigns() { return Designs; }

MeshPtr BuildRim(const RimDesign& d) {
    std::vector<MeshPart> parts;
    std::vector<MeshPtr> keep;
    // The reverse of Bar: lathed meshes carry their colour in the vertices, so the part's colour
    // is white. The raw pointer must be taken before the move, which leaves mesh empty.
    auto add = [&](MeshPtr mesh, Color32 color) {
        parts.push_back({mesh.get(), Matrix4x4::Identity(), color});
        keep.push_back(std::move(mesh));
    };
    // For "Classic five" the dish of 0.12 puts the face at -0.12, the hub's shoulder at -0.06 and
    // the brake disc at -0.47.
    const float face = -d.dish; // the spokes' lip ends
    const Color32 lip = d.twoPiece ? Polished : d.finish;
    // The lip and the barrel inside it down to the face; then the dark brake behind the spokes.
    // (The barrel's outside is inside the tyre: never drawn.)
    const Vector2 lipProfile[] = {{-0.02f, 0.97f}, {0.03f, 1.02f}, {0.07f, 0.99f}, {0.07f, 0.93f},
                                  {0.02f, 0.89f},  {face, 0.88f},  {face - 0.04f, 0.86f}};
    add(Lathed(lipProfile, RimSegments, lip), Color32(255, 255, 255));
    const Vector2 brake[] = {{face - 0.35f, 0.86f}, {face - 0.35f, 0.0f}};
    add(Lathed(brake, RimSegments, BrakeDark), Color32(255, 255, 255));
    // The centre: a raised hub with a cap.
    const float hubX = face + 0.06f;
    const Vector2 hub[] = {{face - 0.1f, 0.3f}, {hubX, 0.3f}, {hubX + 0.03f, 0.24f}, {hubX + 0.05f, 0.12f}, {hubX + 0.05f, 0.0f}};
    add(Lathed(hub, 8, d.finish), Color32(255, 255, 255));

    // Angle between neighbouring spokes in radians: 5 spokes give about 1.257, or 72 degrees.
    const float step = 2.0f * Math::Pi / float(d.spokes);
    const float w = d.spokeWidth;
    switch (d.style) {
    case SpokeStyle::Straight:
        for (int s = 0; s < d.spokes; ++s) {
            const float a = step * float(s);
            // The ends are buried: 0.26 is inside the hub's radius of 0.3, and 0.9 is past the
            // barrel's 0.88 at this depth, so no gap shows at either joint.
            Bar(parts, keep, OnFace(hubX, 0.26f, a), OnFace(face, 0.9f, a), w * 1.2f, w, d.finish);
        }
        break;
    case SpokeStyle::Split:
        for (int s = 0; s < d.spokes; ++s) {
            // The fork scales with the spacing: with 5 spokes each tip lies about 0.2 radians to
            // one side of its root.
            const float a = step * float(s), spread = step * 0.16f;
            for (const float fork : {-spread, spread})
                Bar(parts, keep, OnFace(hubX, 0.26f, a), OnFace(face, 0.9f, a + fork), w * 1.3f, w, d.finish);
        }
        break;
    case SpokeStyle::Twisted:
        for (int s = 0; s < d.spokes; ++s) {
            const float a = step * float(s);
            // The sweep is a fixed 0.7 radians, about 40 degrees, whatever the count. With 12
            // blades spaced 0.52 apart, each tip lies beyond the root angle of the next blade.
            Bar(parts, keep, OnFace(hubX, 0.26f, a), OnFace(face, 0.9f, a + 0.7f), w * 1.4f, w, d.finish);
        }
        break;
    case SpokeStyle::Mesh:
        for (int s = 0; s < d.spokes; ++s) {
            const float a = step * float(s);
            // Two bars per spoke, swept opposite ways, so 8 spokes make 16 bars. The sweep of 0.9
            // exceeds the spacing of 0.785, which makes bars from neighbouring roots cross.
            for (const float sweep : {-0.9f, 0.9f})
                Bar(parts, keep, OnFace(hubX, 0.26f, a), OnFace(face, 0.9f, a + sweep), w, w, d.finish);
        }
        break;
    case SpokeStyle::Star:
        for (int s = 0; s < d.spokes; ++s) {
            const float a = step * float(s);
            // The hub width comes from the spacing, not from spokeWidth, which sets the lip end
            // alone: 3 spokes give about 0.74, 5 about 0.44.
            Bar(parts, keep, OnFace(hubX, 0.24f, a), OnFace(face, 0.9f, a), step * 0.22f * 1.6f, w, d.finish);
        }
        break;
    case SpokeStyle::Disc: {
        // A closed face with dark slots let into it.
        const Vector2 plate[] = {{face, 0.88f}, {face + 0.01f, 0.32f}};
        add(Lathed(plate, RimSegments, d.finish), Color32(255, 255, 255));
        for (int s = 0; s < d.spokes; ++s) {
            const float a = step * (float(s) + 0.5f);
            // The bars' fronts sit at face + 0.02, ahead of the plate, which reaches face + 0.01
            // at most; level with it or behind, they would be hidden.
            Bar(parts, keep, OnFace(face + 0.02f, 0.48f, a), OnFace(face + 0.02f, 0.74f, a), w * 0.6f, w, BrakeDark);
        }
        break;
    }
    }
    return MeshBuilder::Merge(parts);
}

MeshPtr BuildTyre() {
    // Round the section from the inner bead on the -X side, over the tread, to the +X bead.
    const Vector2 section[] = {{-0.42f, 0.68f}, {-0.5f, 0.84f}, {-0.46f, 0.97f}, {-0.36f, 1.0f},
                               {0.36f, 1.0f},   {0.46f, 0.97f}, {0.5f, 0.84f},   {0.42f, 0.68f}};
    const std::vector<LoftMesh::Outline> circles = LoftMesh::Lathe(section, TyreSegments);
    return LoftMesh::Build(circles, [](int band, int, Color32& c) {
        // Eight points make seven bands. Bands 2 to 4 are the tread and its two shoulders; the
        // rest are sidewall.
        c = band >= 2 && band <= 4 ? Rubber : Sidewall;
        return true;
    });
}

} // namespace Vordane
