#include "platform/city/CityLanes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform::CityDetail {
namespace {

// Arms in JunctionArm bit order: +X, -X, +Z, -Z.
constexpr std::array<Vector3, 4> ArmDirections{Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)};

int ArmOf(Vector3 direction) {
    if (std::fabs(direction.x) > std::fabs(direction.z)) return direction.x > 0.0f ? 0 : 1;
    return direction.z > 0.0f ? 2 : 3;
}

struct ArmLanes {
    int incoming = -1;  // lane that ends at the junction on this arm
    int outgoing = -1;  // lane that starts there
};

// Quadratic curve from a to b pulled towards the corner c; `count` points including both ends.
void AppendCurve(std::vector<Vector3>& out, Vector3 a, Vector3 c, Vector3 b, int count) {
    for (int i = 0; i < count; ++i) {
        const float t = float(i) / float(count - 1);
        const float u = 1.0f - t;
        out.push_back(a * (u * u) + c * (2.0f * u * t) + b * (t * t));
    }
}

} // namespace

RoadNetwork BuildStreetLanes(const CityLayout& layout) {
    const CitySettings& s = layout.settings;
    RoadNetwork net;
    net.junctions.reserve(layout.junctions.size());
    for (const RoadJunction& j : layout.junctions) {
        Junction out;
        out.centre = j.centre;
        out.radius = j.halfSize + 1.0f;
        out.signalGroups = 2;
        net.junctions.push_back(out);
    }

    // Street lanes stop short of the zebra crossings, so cars wait before them.
    const float laneOffset = s.roadWidth * 0.25f;
    std::vector<std::array<ArmLanes, 4>> arms(layout.junctions.size());
    for (const RoadSegment& seg : layout.segments) {
        const Vector3 d = (seg.end - seg.start).Normalized();
        const float length = Vector3::Distance(seg.start, seg.end);
        const float inset = std::min(s.crossingLength + 0.5f, length * 0.3f);
        for (int way = 0; way < 2; ++way) {
            const Vector3 dir = way == 0 ? d : -d;
            const Vector3 from = way == 0 ? seg.start : seg.end;
            const Vector3 to = way == 0 ? seg.end : seg.start;
            const int fromJunction = way == 0 ? seg.fromJunction : seg.toJunction;
            const int toJunction = way == 0 ? seg.toJunction : seg.fromJunction;
            const Vector3 offset = RightOf(dir) * laneOffset;
            Lane lane;
            lane.points = {from + dir * inset + offset, to - dir * inset + offset};
            lane.speedLimit = s.streetSpeedLimit;
            lane.junction = toJunction;
            lane.signalGroup = seg.alongX ? 0 : 1;
            const int index = int(net.lanes.size());
            net.lanes.push_back(std::move(lane));
            arms[size_t(fromJunction)][size_t(ArmOf(dir))].outgoing = index;
            arms[size_t(toJunction)][size_t(ArmOf(-dir))].incoming = index;
        }
    }

    for (size_t j = 0; j < arms.size(); ++j) {
        for (int in = 0; in < 4; ++in) {
            const int incoming = arms[j][size_t(in)].incoming;
            if (incoming < 0) continue;
            const Vector3 dIn = -ArmDirections[size_t(in)];
            // Straight on first, then right, then left; never back the way it came.
            std::array<int, 3> order{ArmOf(dIn), ArmOf(RightOf(dIn)), ArmOf(-RightOf(dIn))};
            for (int out : order) {
                const int outgoing = arms[j][size_t(out)].outgoing;
                if (outgoing < 0) continue;
                const Vector3 a = net.lanes[size_t(incoming)].points.back();
                const Vector3 b = net.lanes[size_t(outgoing)].points.front();
                Lane connector;
                connector.connector = true;
                connector.signalGroup = net.lanes[size_t(incoming)].signalGroup;
                connector.next = {outgoing};
                if (out == ArmOf(dIn)) {
                    connector.points = {a, b};
                    connector.speedLimit = s.streetSpeedLimit;
                } else {
                    // The corner where the two lanes' lines cross pulls the curve into a smooth turn.
                    const Vector3 corner = std::fabs(dIn.x) > 0.5f ? Vector3(b.x, a.y, a.z) : Vector3(a.x, a.y, b.z);
                    const bool right = out == ArmOf(RightOf(dIn));
                    AppendCurve(connector.points, a, corner, b, right ? 7 : 9);
                    connector.speedLimit = s.turnSpeedLimit;
                }
                net.lanes[size_t(incoming)].next.push_back(int(net.lanes.size()));
                net.lanes.push_back(std::move(connector));
            }
        }
    }
    return net;
}

} // namespace Platform::CityDetail
