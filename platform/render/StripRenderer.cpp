/*
 * Keeps surface points in a fixed ring and turns each linked pair into one quad of a mesh.
 * AddPoint links a point to an earlier one by slot and serial, so a link breaks by itself once
 * that slot is reused. Advance moves the clock from which the fade is worked out. Changes only set
 * dirty_; the mesh is rebuilt when GetMesh is next called.
 */
#include "platform/render/StripRenderer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// At least two slots, since a segment needs two points.
StripRenderer::StripRenderer(int capacity) : points_(size_t(std::clamp(capacity, 2, 1 << 20))) {}

int StripRenderer::AddPoint(Vector3 position, Vector3 normal, float width, float alpha, int previous) {
    const int index = next_;
    next_ = (next_ + 1) % int(points_.size());
    count_ = std::min(count_ + 1, int(points_.size()));
    Point& p = points_[size_t(index)];
    p.position = position;
    // A normal that has no length even after normalising falls back to up, so the sideways and
    // lift vectors have a direction to work from.
    p.normal = normal.Normalized().SqrMagnitude() > 0.0f ? normal.Normalized() : Vector3::Up();
    p.width = std::isfinite(width) ? std::max(width, 0.0f) : 0.0f;
    p.alpha = std::isfinite(alpha) ? Math::Clamp01(alpha) : 0.0f;
    p.serial = ++serial_;
    p.previous = -1;
    p.previousSerial = 0;
    p.laid = newest_ = clock_;
    // In a full ring an old index can be the very slot just written, and a point must not join
    // itself. Serial 0 means the slot is free.
    if (previous >= 0 && previous < int(points_.size()) && previous != index && points_[size_t(previous)].serial != 0) {
        p.previous = previous;
        p.previousSerial = points_[size_t(previous)].serial;
    }
    dirty_ = true;
    return index;
}

// The serial counter and the clock run on, so points added later never repeat an old serial.
void StripRenderer::Clear() {
    for (Point& p : points_) p = Point{};
    next_ = count_ = 0;
    dirty_ = true;
}

void StripRenderer::Advance(float seconds) {
    if (!(seconds > 0.0f)) return;
    clock_ += seconds;
    if (fadeDuration <= 0.0f || count_ == 0) return;
    // Rebuild while any mark is still fading, and once more after the last one is gone.
    const double end = newest_ + double(fadeDelay) + double(fadeDuration);
    // With the end at 3.0 s, a rebuild at 2.9 still allows one at 3.1, which drops the faded
    // marks; after that lastBuilt_ is past the end and rebuilding stops.
    if (clock_ - lastBuilt_ >= double(fadeStep) && lastBuilt_ < end) {
        lastBuilt_ = clock_;
        dirty_ = true;
    }
}

void StripRenderer::Update() { Advance(GetTime().DeltaTime()); }

// Alpha 0.8 with a delay of 1 s and a duration of 4 s, seen 3 s after it was laid: 2 s into the
// fade, so half is left, 0.4.
float StripRenderer::Faded(const Point& p) const {
    if (fadeDuration <= 0.0f) return p.alpha;
    const double age = clock_ - p.laid - double(fadeDelay);
    if (age <= 0.0) return p.alpha;
    return p.alpha * Math::Clamp01(1.0f - float(age / double(fadeDuration)));
}

// With 4 slots the fifth point takes slot 0 and serial 5; the point in slot 1 remembers serial 1
// there, so its segment disappears.
bool StripRenderer::Joined(const Point& p) const {
    return p.serial != 0 && p.previous >= 0 && points_[size_t(p.previous)].serial == p.previousSerial;
}

int StripRenderer::SegmentCount() const {
    int n = 0;
    for (const Point& p : points_) n += Joined(p);
    return n;
}

const Mesh& StripRenderer::GetMesh() const {
    if (!dirty_) return mesh_;
    dirty_ = false;
    auto& v = mesh_.Vertices();
    auto& idx = mesh_.Indices();
    v.clear();
    idx.clear();
    const Color32 rgb = Color32::FromColor(color);
    for (const Point& p : points_) {
        if (!Joined(p)) continue;
        const Point& q = points_[size_t(p.previous)];
        const float alphaQ = Faded(q), alphaP = Faded(p);
        if (alphaQ <= 0.0f && alphaP <= 0.0f) continue;
        const Vector3 along = p.position - q.position;
        // Ends closer than 0.1 mm (1e-8 is the square) give no dependable direction for the cross
        // products.
        if (along.SqrMagnitude() < 1e-8f) continue;
        // Sideways on the surface; each end uses its own normal so a strip bends over bumps.
        const Vector3 sideQ = Vector3::Cross(q.normal, along).Normalized() * (q.width * 0.5f);
        const Vector3 sideP = Vector3::Cross(p.normal, along).Normalized() * (p.width * 0.5f);
        const Vector3 liftQ = q.normal * lift, liftP = p.normal * lift;
        const Color32 cq(rgb.r, rgb.g, rgb.b, uint8_t(std::lround(alphaQ * color.a * 255.0f)));
        const Color32 cp(rgb.r, rgb.g, rgb.b, uint8_t(std::lround(alphaP * color.a * 255.0f)));
        // Segments share no vertices, because the sideways vector at a common point depends on
        // each segment's own direction.
        const auto base = uint32_t(v.size());
        v.push_back({q.position - sideQ + liftQ, q.normal, {0, 0}, cq});
        v.push_back({q.position + sideQ + liftQ, q.normal, {1, 0}, cq});
        v.push_back({p.position + sideP + liftP, p.normal, {1, 1}, cp});
        v.push_back({p.position - sideP + liftP, p.normal, {0, 1}, cp});
        // Wind so the front faces along the surface normal, whichever way the side vector points.
        const Vector3 n = Vector3::Cross(v[base + 1].position - v[base].position, v[base + 2].position - v[base].position);
        if (Vector3::Dot(n, p.normal) >= 0.0f)
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    mesh_.Apply();
    return mesh_;
}

} // namespace Platform
