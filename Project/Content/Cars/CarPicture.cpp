/*
 * Renders a car to a small image in plain CPU code. PartsOf collects meshes with their placement
 * and tint, Draw turns them to the view, shades each triangle flat and scales the result to fit,
 * and Fill writes it to an oversized canvas with a depth buffer. The canvas is then averaged down
 * to the requested size. CarPicturePixels wraps this in a locked cache, so a picture is drawn once
 * per name and size.
 */
#include "Content/Cars/CarPicture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "Content/Cars/CarBody.h"
#include "Content/Cars/RimDesigns.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

namespace Vordane {
namespace {

using namespace Platform;

constexpr int Supersample = 2;

struct Part {
    MeshPtr mesh;
    Matrix4x4 toCar;
    Color tint;
    bool coat; // painted: a touch of clear-coat sheen towards the edges
};

// Depth starts far beyond the car and colour fully transparent, so samples no triangle touches
// become the background.
struct Canvas {
    int w, h;
    std::vector<float> depth;
    std::vector<Color> color;
    Canvas(int width, int height) : w(width), h(height), depth(size_t(w * h), 1e9f), color(size_t(w * h), Color(0, 0, 0, 0)) {}
};

// Twice the signed area of triangle a, b, p; the sign tells on which side of the line a-b the
// point lies.
float Edge(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Tests the sample centres within the triangle's bounding box, clipped to the canvas. Dividing by
// the signed area makes the weights positive inside for either winding, and they sum to one.
void Fill(Canvas& c, const Vector3 (&v)[3], Color shade) {
    const Vector2 a(v[0].x, v[0].y), b(v[1].x, v[1].y), d(v[2].x, v[2].y);
    const float area = Edge(a, b, d);
    if (std::fabs(area) < 1e-8f) return;
    const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, d.x})))), x1 = std::min(c.w - 1, int(std::ceil(std::max({a.x, b.x, d.x}))));
    const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, d.y})))), y1 = std::min(c.h - 1, int(std::ceil(std::max({a.y, b.y, d.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float w0 = Edge(b, d, p) / area, w1 = Edge(d, a, p) / area, w2 = Edge(a, b, p) / area;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * v[0].z + w1 * v[1].z + w2 * v[2].z;
            float& stored = c.depth[size_t(y * c.w + x)];
            // The eye is at -Z, so the smaller z is nearer; on a tie the earlier triangle stays.
            if (z >= stored) continue;
            stored = z;
            c.color[size_t(y * c.w + x)] = shade;
        }
}

std::vector<Part> PartsOf(const CarSpec& spec) {
    std::vector<Part> parts;
    const CarBodyMeshes body = BuildCarBody(spec);
    // The same height as bodyY in BuildCar, relative to the axles; the two must change together or
    // the picture's wheels sit wrong.
    const Matrix4x4 bodyAt = Matrix4x4::Translate({0, spec.rideHeight + spec.bodyHeight * 0.5f - spec.wheelRadius, 0});
    parts.push_back({body.shell, bodyAt, spec.paint, true});
    parts.push_back({body.roof, bodyAt, spec.paint, true});
    // Triangles are drawn opaque, so the glass gets a darker, bluish tint in place of
    // transparency: the default red of 0.25 becomes 0.205.
    parts.push_back({body.windows, bodyAt, Color(spec.glass.r * 0.5f + 0.08f, spec.glass.g * 0.5f + 0.1f, spec.glass.b * 0.5f + 0.14f), false});
    static const MeshPtr tyre = BuildTyre(), rim = BuildRim(RimDesigns()[0]);
    const float r = spec.wheelRadius, w = spec.wheelWidth;
    for (const float z : {spec.wheelbase * 0.5f, -spec.wheelbase * 0.5f}) {
        // The near (left) side only; the far wheels hide behind the body.
        const Vector3 at(-spec.track * 0.5f, 0, z);
        parts.push_back({tyre, Matrix4x4::TRS(at, Quaternion::Identity(), {w, r, r}), Color::White(), false});
        // Half a turn about Y makes the rim's outer face point left.
        parts.push_back({rim, Matrix4x4::TRS(at + Vector3(-w * 0.45f, 0, 0), Quaternion::Euler(0, 180, 0), Vector3(r * 0.72f, r * 0.72f, r * 0.72f)),
                         Color::White(), false});
    }
    return parts;
}

std::vector<Color32> Draw(const CarSpec& spec, int width, int height) {
    const std::vector<Part> parts = PartsOf(spec);
    // From the front left, a little above: the view turns the car, then tips it towards the eye.
    const Matrix4x4 view = Matrix4x4::Rotate(Quaternion::Euler(-14, 0, 0) * Quaternion::Euler(0, -145, 0));
    const Vector3 light = Vector3(-0.4f, 0.8f, -0.45f).Normalized(); // in view space, towards the light
    struct Tri {
        Vector3 p[3];
        Color shade;
    };
    std::vector<Tri> tris;
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const Part& part : parts) {
        const Matrix4x4 m = view * part.toCar;
        const auto& vs = part.mesh->Vertices();
        const auto& idx = part.mesh->Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Tri t;
            for (int k = 0; k < 3; ++k) t.p[k] = m.MultiplyPoint3x4(vs[idx[i + size_t(k)]].position);
            const Vector3 n = Vector3::Cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
            // Tiny triangles are dropped before their normal is normalised, which would divide by
            // almost zero.
            if (n.SqrMagnitude() < 1e-14f || n.z >= 0.0f) continue; // facing away from the eye (at -Z)
            const Vector3 u = n.Normalized();
            const Color32 vc = vs[idx[i]].color;
            // Faces turned from the light keep 0.42 of their colour; one facing it squarely
            // reaches 1.
            const float lit = 0.42f + 0.58f * std::max(0.0f, Vector3::Dot(u, light));
            // Nothing for a face seen square on, up to 0.22 towards the silhouette, and up to 0.12
            // more where it faces upwards.
            const float sheen = part.coat ? 0.22f * std::pow(1.0f - std::fabs(u.z), 3.0f) + 0.12f * std::max(0.0f, u.y) : 0.0f;
            auto channel = [&](float tint, uint8_t v) { return std::min(1.0f, tint * float(v) / 255.0f * lit + sheen * float(vc.a) / 255.0f); };
            t.shade = Color(channel(part.tint.r, vc.r), channel(part.tint.g, vc.g), channel(part.tint.b, vc.b), 1.0f);
            // Only triangles that face the eye count towards the bounds used for framing.
            for (const Vector3& p : t.p) lo = Vector3::Min(lo, p), hi = Vector3::Max(hi, p);
            tris.push_back(t);
        }
    }
    Canvas c(width * Supersample, height * Supersample);
    const float margin = 0.06f;
    // The tighter direction sets the scale, leaving 6% free on each side: a 100-pixel tile has 200
    // samples across, of which the car may take 176. The lower limit avoids dividing by zero.
    const float scale = std::min(float(c.w) * (1 - 2 * margin) / std::max(hi.x - lo.x, 1e-3f),
                                 float(c.h) * (1 - 2 * margin) / std::max(hi.y - lo.y, 1e-3f));
    const Vector3 mid = (lo + hi) * 0.5f;
    for (Tri& t : tris) {
        Vector3 s[3];
        for (int k = 0; k < 3; ++k)
            s[k] = {float(c.w) * 0.5f + (t.p[k].x - mid.x) * scale, float(c.h) * 0.5f - (t.p[k].y - mid.y) * scale, t.p[k].z};
        Fill(c, s, t.shade);
    }
    // Down to the tile's size, averaging the samples (premultiplied, so edges fade rather than darken).
    std::vector<Color32> out(size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Supersample; ++sy)
                for (int sx = 0; sx < Supersample; ++sx) {
                    const Color& s = c.color[size_t((y * Supersample + sy) * c.w + x * Supersample + sx)];
                    r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
                }
            // Colour is averaged over covered samples alone, while alpha records coverage: three
            // of four covered gives 0.75.
            const float k = a > 0 ? 1.0f / a : 0.0f;
            out[size_t(y * width + x)] = Color32::FromColor(Color(r * k, g * k, b * k, a / float(Supersample * Supersample)));
        }
    return out;
}

} // namespace

const std::vector<Color32>& CarPicturePixels(const CarSpec& spec, int width, int height) {
    static std::mutex lock;
    static std::map<std::tuple<std::string, int, int>, std::vector<Color32>> cache;
    // Held through the drawing too, so two callers cannot draw the same picture twice. The
    // returned reference stays valid because map entries do not move and none is erased.
    const std::lock_guard<std::mutex> hold(lock);
    auto key = std::make_tuple(spec.name, width, height);
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(std::move(key), Draw(spec, width, height)).first;
    return found->second;
}

} // namespace Vordane
