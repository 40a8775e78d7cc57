/*
 * Turns a road network into flat arrays that driving code can query by lane index. Build cleans
 * the points, limits, signal groups and links, reports what it had to change and ends with
 * FindConflicts. Every lane owns a run in the shared point, link, conflict and bend arrays, given
 * by a first index and a count, and the query methods read those runs or hand out views of them.
 * The views are good only until the next Build or Reset. Queries don't check the lane index, so
 * callers must pass one from 0 to LaneCount() - 1.
 */
#include "platform/traffic/LaneGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

constexpr float MinPointSpacing = 1e-3f; // m; closer points are one point
constexpr float DefaultSpeedLimit = 11.0f;
// A sharp polyline corner is turned over about this length, so it counts as a bend of that size.
constexpr float MaxBendSegment = 4.0f;
// Connectors of different approaches that pass closer than this (m) cannot be used at once.
constexpr float ConflictDistance = 2.0f;
constexpr float FastBend = 40.0f; // m/s; gentler bends are not recorded

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Flat {
    float x, z;
};
Flat XZ(Vector3 v) { return {v.x, v.z}; }
// Twice the signed area of triangle abc: the sign tells which side of the line ab point c is on,
// and 0 means on it.
float Cross2(Flat a, Flat b, Flat c) { return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x); }

float PointSegment(Flat p, Flat a, Flat b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    // A segment of no length leaves t at 0, which makes this the distance to a; DistanceXZ relies
    // on that for a lane of one point.
    float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
    return std::sqrt(ex * ex + ez * ez);
}

float SegmentSegment(Flat a, Flat b, Flat c, Flat d) {
    const float d1 = Cross2(a, b, c), d2 = Cross2(a, b, d), d3 = Cross2(c, d, a), d4 = Cross2(c, d, b);
    // Segments that properly cross are 0 apart. Otherwise the closest pair includes an end point
    // of one of them, so four point tests are enough, also for touching or collinear ones.
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return 0.0f;
    return std::min({PointSegment(c, a, b), PointSegment(d, a, b), PointSegment(a, c, d), PointSegment(b, c, d)});
}

} // namespace

void LaneGraph::Reset() {
    lanes_.clear();
    points_.clear();
    cumulative_.clear();
    next_.clear();
    conflicts_.clear();
    bends_.clear();
    junctionGroups_.clear();
    deadEnds_ = 0;
}

// Takes junctions first, because lanes are checked against their group counts, then the lanes,
// then the links, because a link may name a later lane whose length must be known by then.
void LaneGraph::Build(const RoadNetwork& network, float maxLateralAcceleration) {
    Reset();
    const float lateral = maxLateralAcceleration > 0.0f ? maxLateralAcceleration : 2.5f;

    for (size_t j = 0; j < network.junctions.size(); ++j) {
        int groups = network.junctions[j].signalGroups;
        if (groups < 1) {
            Log::Warning(Format("traffic: junction {0} has {1} signal groups; using 1", int(j), groups));
            groups = 1;
        }
        junctionGroups_.push_back(groups);
    }

    int badLanes = 0, badLinks = 0, badJunctions = 0, badLimits = 0;
    // Lanes keep their network index, so an unusable one stays in the array with length 0 instead
    // of being removed and shifting the rest.
    lanes_.resize(network.lanes.size());
    for (size_t i = 0; i < network.lanes.size(); ++i) {
        const Lane& src = network.lanes[i];
        LaneInfo& lane = lanes_[i];
        lane.firstPoint = int(points_.size());
        for (const Vector3& p : src.points) {
            if (!Finite(p)) continue;
            // Compared only with points of this lane: the lane before may well end where this one
            // starts, and that point must be kept.
            if (points_.size() > size_t(lane.firstPoint) && Vector3::Distance(points_.back(), p) < MinPointSpacing) continue;
            points_.push_back(p);
        }
        lane.pointCount = int(points_.size()) - lane.firstPoint;
        float length = 0.0f;
        for (int k = 0; k < lane.pointCount; ++k) {
            if (k > 0) length += Vector3::Distance(points_[size_t(lane.firstPoint + k - 1)], points_[size_t(lane.firstPoint + k)]);
            // Gets one entry per kept point, so firstPoint indexes both arrays.
            cumulative_.push_back(length);
        }
        if (lane.pointCount < 2) {
            ++badLanes;
            lane.length = 0.0f;
        } else {
            lane.length = length;
        }
        lane.speedLimit = src.speedLimit;
        // Written as a negated test so that NaN fails it too, along with zero and negative limits.
        if (!(src.speedLimit > 0.0f) || !std::isfinite(src.speedLimit)) {
            ++badLimits;
            lane.speedLimit = DefaultSpeedLimit;
        }
        lane.connector = src.connector;
        lane.junction = src.junction;
        if (lane.junction >= int(junctionGroups_.size()) || lane.junction < -1) {
            ++badJunctions;
            lane.junction = -1;
        }
        lane.signalGroup = src.signalGroup;
        if (lane.junction >= 0 && (lane.signalGroup < 0 || lane.signalGroup >= junctionGroups_[size_t(lane.junction)])) {
            ++badJunctions;
            lane.signalGroup = 0;
        }

        // Bends: the turn at each inner vertex over the shorter of its two segments.
        lane.firstBend = int(bends_.size());
        for (int k = 1; k + 1 < lane.pointCount; ++k) {
            const Vector3 a = points_[size_t(lane.firstPoint + k - 1)];
            const Vector3 b = points_[size_t(lane.firstPoint + k)];
            const Vector3 c = points_[size_t(lane.firstPoint + k + 1)];
            const float angle = Vector3::Angle(b - a, c - b) * Math::Deg2Rad;
            if (angle < 1e-3f) continue;
            const float span = std::min({Vector3::Distance(a, b), Vector3::Distance(b, c), MaxBendSegment});
            // Treats the turn as an arc of radius span / angle and solves v² / r = lateral. A
            // right angle between long segments at 2.5 m/s² has span 4 and angle 1.57, so about
            // 2.5 m/s. The span never exceeds the segment before the vertex, so the bend doesn't
            // start ahead of the lane.
            const float speed = std::sqrt(lateral * span / angle);
            // Counted from a span before the vertex to a span after it, so an arc's bends overlap
            // and cover it from its first point.
            if (speed < FastBend) bends_.push_back({cumulative_[size_t(lane.firstPoint + k)] - span, 2.0f * span, speed});
        }
        lane.bendCount = int(bends_.size()) - lane.firstBend;
    }

    for (size_t i = 0; i < network.lanes.size(); ++i) {
        LaneInfo& lane = lanes_[i];
        lane.firstNext = int(next_.size());
        // An unusable lane gets no links, and links to one are dropped, so a car following Next
        // can't reach a lane without length.
        if (lane.length > 0.0f) {
            for (int n : network.lanes[i].next) {
                if (n < 0 || n >= int(lanes_.size()) || lanes_[size_t(n)].length <= 0.0f) {
                    ++badLinks;
                    continue;
                }
                next_.push_back(n);
            }
        }
        lane.nextCount = int(next_.size()) - lane.firstNext;
    }

    int firstDeadEnd = -1;
    for (size_t i = 0; i < lanes_.size(); ++i) {
        if (lanes_[i].length > 0.0f && lanes_[i].nextCount == 0) {
            if (deadEnds_++ == 0) firstDeadEnd = int(i);
        }
    }

    if (badLanes) Log::Warning(Format("traffic: {0} lanes have fewer than two distinct points and are not driven", badLanes));
    if (badLinks) Log::Warning(Format("traffic: {0} next-lane links point at no usable lane and are dropped", badLinks));
    if (badJunctions)
        Log::Warning(Format("traffic: {0} lanes name a junction or signal group that does not exist; using none / 0",
                            badJunctions));
    if (badLimits) Log::Warning(Format("traffic: {0} lanes have no valid speed limit; using {1} m/s", badLimits, DefaultSpeedLimit));
    if (deadEnds_)
        Log::Warning(Format("traffic: {0} lanes have no next lane (first: lane {1}); cars stop at their end", deadEnds_,
                            firstDeadEnd));

    FindConflicts();
}

// Connectors don't have to name the junction they cross; it is taken from the lanes that lead into
// them. Pairs are then tested within one junction only, which keeps the quadratic search small.
// Needs the links and points complete, so it runs last in Build.
void LaneGraph::FindConflicts() {
    // Which junction each connector crosses, and which approaches feed it.
    const int count = LaneCount();
    std::vector<int> crossing(size_t(count), -1);
    std::vector<std::vector<int>> feeders(lanes_.size());
    for (int i = 0; i < count; ++i) {
        const int j = lanes_[size_t(i)].junction;
        if (j < 0) continue;
        for (int n : Next(i)) {
            if (!lanes_[size_t(n)].connector) continue;
            crossing[size_t(n)] = j;
            feeders[size_t(n)].push_back(i);
        }
    }
    std::vector<std::vector<int>> byJunction(junctionGroups_.size());
    for (int i = 0; i < count; ++i)
        if (crossing[size_t(i)] >= 0) byJunction[size_t(crossing[size_t(i)])].push_back(i);

    auto shares = [](std::span<const int> a, std::span<const int> b) {
        for (int x : a)
            for (int y : b)
                if (x == y) return true;
        return false;
    };
    auto close = [this](int a, int b) {
        const LaneInfo& la = lanes_[size_t(a)];
        const LaneInfo& lb = lanes_[size_t(b)];
        for (int i = 0; i + 1 < la.pointCount; ++i)
            for (int k = 0; k + 1 < lb.pointCount; ++k) {
                // Compared in plan, so two paths at different heights still count as close.
                const float d = SegmentSegment(XZ(points_[size_t(la.firstPoint + i)]), XZ(points_[size_t(la.firstPoint + i + 1)]),
                                               XZ(points_[size_t(lb.firstPoint + k)]), XZ(points_[size_t(lb.firstPoint + k + 1)]));
                if (d < ConflictDistance) return true;
            }
        return false;
    };

    std::vector<std::vector<int>> found(lanes_.size());
    for (const auto& group : byJunction)
        for (size_t x = 0; x < group.size(); ++x)
            for (size_t y = x + 1; y < group.size(); ++y) {
                const int a = group[x], b = group[y];
                // Sharing a successor is a conflict whatever the distance, even for two connectors
                // from the same approach.
                const bool merge = shares(Next(a), Next(b));
                // Paths that split from one approach meet only at its end, which cars take in turn.
                const bool diverge = shares(feeders[size_t(a)], feeders[size_t(b)]);
                if (merge || (!diverge && close(a, b))) {
                    found[size_t(a)].push_back(b);
                    found[size_t(b)].push_back(a);
                }
            }
    // Each pair was noted under both lanes, so the relation is symmetric; here the lists are
    // packed into one array.
    for (int i = 0; i < count; ++i) {
        lanes_[size_t(i)].firstConflict = int(conflicts_.size());
        conflicts_.insert(conflicts_.end(), found[size_t(i)].begin(), found[size_t(i)].end());
        lanes_[size_t(i)].conflictCount = int(found[size_t(i)].size());
    }
}

std::span<const int> LaneGraph::Next(int lane) const {
    const LaneInfo& l = lanes_[size_t(lane)];
    return {next_.data() + l.firstNext, size_t(l.nextCount)};
}

std::span<const int> LaneGraph::Conflicts(int lane) const {
    const LaneInfo& l = lanes_[size_t(lane)];
    return {conflicts_.data() + l.firstConflict, size_t(l.conflictCount)};
}

std::span<const LaneGraph::Bend> LaneGraph::Bends(int lane) const {
    const LaneInfo& l = lanes_[size_t(lane)];
    return {bends_.data() + l.firstBend, size_t(l.bendCount)};
}

int LaneGraph::Segment(const LaneInfo& lane, float distance) const {
    const float* first = cumulative_.data() + lane.firstPoint;
    const float* last = first + lane.pointCount;
    // Searches the inner points only, so the result is a segment even at or past either end; needs
    // at least two points. With points at 0, 10 and 25 m, 4 gives segment 0, 10 gives 1 and 25
    // gives 1.
    const float* it = std::upper_bound(first + 1, last - 1, distance);
    return int(it - first) - 1; // 0 .. pointCount - 2
}

Vector3 LaneGraph::PointAt(int lane, float distance) const {
    const LaneInfo& l = lanes_[size_t(lane)];
    if (l.pointCount == 0) return Vector3::Zero();
    if (l.pointCount == 1) return points_[size_t(l.firstPoint)];
    distance = std::clamp(distance, 0.0f, l.length);
    const int k = Segment(l, distance);
    const float d0 = cumulative_[size_t(l.firstPoint + k)], d1 = cumulative_[size_t(l.firstPoint + k + 1)];
    // Guards against a zero divide when rounding gives two points the same distance.
    const float t = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
    return Vector3::LerpUnclamped(points_[size_t(l.firstPoint + k)], points_[size_t(l.firstPoint + k + 1)], t);
}

Vector3 LaneGraph::DirectionAt(int lane, float distance) const {
    const LaneInfo& l = lanes_[size_t(lane)];
    if (l.pointCount < 2) return Vector3::Forward();
    // The direction is constant along a segment and jumps at a vertex, where the segment after it
    // counts.
    const int k = Segment(l, std::clamp(distance, 0.0f, l.length));
    return (points_[size_t(l.firstPoint + k + 1)] - points_[size_t(l.firstPoint + k)]).Normalized();
}

float LaneGraph::DistanceXZ(int lane, Vector3 point) const {
    const LaneInfo& l = lanes_[size_t(lane)];
    // Infinity for a lane without points, so it loses any comparison for the nearest.
    if (l.pointCount == 0) return Math::Infinity;
    if (l.pointCount == 1) return PointSegment(XZ(point), XZ(points_[size_t(l.firstPoint)]), XZ(points_[size_t(l.firstPoint)]));
    float best = Math::Infinity;
    for (int k = 0; k + 1 < l.pointCount; ++k)
        best = std::min(best, PointSegment(XZ(point), XZ(points_[size_t(l.firstPoint + k)]), XZ(points_[size_t(l.firstPoint + k + 1)])));
    return best;
}

std::span<const Vector3> LaneGraph::Points(int lane) const {
    const LaneInfo& l = lanes_[size_t(lane)];
    return {points_.data() + l.firstPoint, size_t(l.pointCount)};
}

std::span<const float> LaneGraph::PointDistances(int lane) const {
    const LaneInfo& l = lanes_[size_t(lane)];
    return {cumulative_.data() + l.firstPoint, size_t(l.pointCount)};
}

int LaneGraph::Nearest(Vector3 point, Vector3 heading, float maxDistance, float maxAngle, float& along) const {
    Flat h = XZ(heading);
    const float hl = std::sqrt(h.x * h.x + h.z * h.z);
    // A vertical heading has no direction in plan, so nothing can match. along is left untouched
    // whenever -1 is returned.
    if (hl < 1e-6f) return -1;
    h = {h.x / hl, h.z / hl};
    // Comparing cosines avoids an angle per segment: 60 degrees becomes a least dot product of
    // 0.5.
    const float minCos = std::cos(std::clamp(maxAngle, 0.0f, 180.0f) * Math::Deg2Rad);
    const Flat p = XZ(point);
    int best = -1;
    float bestDistance = maxDistance;
    for (int i = 0; i < LaneCount(); ++i) {
        const LaneInfo& l = lanes_[size_t(i)];
        if (l.length <= 0.0f) continue;
        for (int k = 0; k + 1 < l.pointCount; ++k) {
            const Flat a = XZ(points_[size_t(l.firstPoint + k)]), b = XZ(points_[size_t(l.firstPoint + k + 1)]);
            const float dx = b.x - a.x, dz = b.z - a.z;
            const float len = std::sqrt(dx * dx + dz * dz);
            // The length test comes first, so a vertical segment is skipped before the division.
            if (len < 1e-6f || (dx * h.x + dz * h.z) / len < minCos) continue;
            const float d = PointSegment(p, a, b);
            // Strict, so the first of equally near segments wins and one exactly at maxDistance is
            // refused.
            if (d >= bestDistance) continue;
            const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (len * len), 0.0f, 1.0f);
            best = i;
            bestDistance = d;
            const float d0 = cumulative_[size_t(l.firstPoint + k)], d1 = cumulative_[size_t(l.firstPoint + k + 1)];
            // The horizontal fraction t also holds in 3D on a straight segment, so it can be
            // applied to the 3D distances even on a slope.
            along = d0 + t * (d1 - d0);
        }
    }
    return best;
}

} // namespace Platform
