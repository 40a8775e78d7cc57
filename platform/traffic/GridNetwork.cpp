/*
 * Lays out a rectangular grid of junctions and returns it as plain lane data. The passes must keep
 * their order: junctions, then two lanes for each pair of neighbours, then the connectors through
 * each junction. The street pass notes every lane under the junctions it leaves and enters, and
 * the connector pass pairs those notes up. Lanes are named by index, since the vector that holds
 * them keeps growing.
 */
#include "platform/traffic/GridNetwork.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace Platform {
namespace {

constexpr int CurveSegments = 8;

struct Arm {
    int lane;
    Vector3 direction; // of travel
};

// Up x direction gives the driver's right in left-handed, Y-up space: +Z gives +X and +X gives -Z.
Vector3 RightOf(Vector3 direction) { return Vector3::Cross(Vector3::Up(), direction); }

} // namespace

RoadNetwork BuildGridNetwork(const GridNetworkSpec& spec) {
    GridNetworkSpec s = spec;
    if (s.columns < 2 || s.rows < 2) {
        Log::Warning("traffic: a grid network needs at least 2 x 2 junctions; using 2 x 2 at least");
        s.columns = std::max(2, s.columns);
        s.rows = std::max(2, s.rows);
    }
    // Keeps at least 10 m of street between the stop lines of two neighbours, so a lane can't
    // shrink to nothing or run backwards; a radius of 10 forces blocks of 30 or more.
    s.blockSize = std::max(s.blockSize, 2.0f * s.junctionRadius + 10.0f);

    RoadNetwork net;
    auto centre = [&](int x, int z) {
        // Centred on the origin: 3 columns of 80 m blocks stand at x = -80, 0 and 80.
        return s.origin + Vector3((float(x) - float(s.columns - 1) * 0.5f) * s.blockSize, 0.0f,
                                  (float(z) - float(s.rows - 1) * 0.5f) * s.blockSize);
    };
    for (int z = 0; z < s.rows; ++z)
        for (int x = 0; x < s.columns; ++x) net.junctions.push_back({centre(x, z), s.junctionRadius, 2});

    std::vector<std::vector<Arm>> incoming(net.junctions.size()), outgoing(net.junctions.size());
    auto street = [&](int from, int to) {
        const Vector3 a = net.junctions[size_t(from)].centre, b = net.junctions[size_t(to)].centre;
        const Vector3 d = (b - a).Normalized();
        const Vector3 side = RightOf(d) * s.laneOffset;
        Lane lane;
        lane.points = {a + d * s.junctionRadius + side, b - d * s.junctionRadius + side};
        lane.speedLimit = s.speedLimit;
        lane.junction = to;
        lane.signalGroup = std::fabs(d.x) > 0.5f ? 0 : 1;
        const int index = int(net.lanes.size());
        net.lanes.push_back(std::move(lane));
        outgoing[size_t(from)].push_back({index, d});
        incoming[size_t(to)].push_back({index, d});
    };
    for (int z = 0; z < s.rows; ++z)
        for (int x = 0; x < s.columns; ++x) {
            const int j = z * s.columns + x;
            // Links only to the next column and row, so no street is laid twice.
            if (x + 1 < s.columns) {
                street(j, j + 1);
                street(j + 1, j);
            }
            if (z + 1 < s.rows) {
                street(j, j + s.columns);
                street(j + s.columns, j);
            }
        }

    for (size_t j = 0; j < net.junctions.size(); ++j) {
        for (const Arm& in : incoming[j]) {
            const Vector3 p0 = net.lanes[size_t(in.lane)].points.back();
            bool onlyBack = true;
            for (const Arm& out : outgoing[j])
                if (Vector3::Dot(out.direction, in.direction) > -0.5f) onlyBack = false;
            for (const Arm& out : outgoing[j]) {
                const float along = Vector3::Dot(out.direction, in.direction);
                if (along < -0.5f && !onlyBack) continue;
                const Vector3 p1 = net.lanes[size_t(out.lane)].points.front();
                Lane connector;
                connector.connector = true;
                connector.speedLimit = s.speedLimit;
                connector.next = {out.lane};
                if (along > 0.5f) {
                    connector.points = {p0, p1};
                } else {
                    // A quadratic curve through the corner where the two lanes' lines meet; a U-turn
                    // bulges forward by the junction's radius.
                    const Vector3 control = along < -0.5f ? (p0 + p1) * 0.5f + in.direction * s.junctionRadius
                                                          : p0 + in.direction * Vector3::Dot(p1 - p0, in.direction);
                    // Driving +Z into a junction at the origin and turning right with the default
                    // sizes, p0 is (1.75, -10), p1 (10, -1.75) and the control point (1.75,
                    // -1.75). Both ends are included, so the curve starts and stops on the lanes'
                    // own points.
                    for (int k = 0; k <= CurveSegments; ++k) {
                        const float t = float(k) / CurveSegments;
                        const float u = 1.0f - t;
                        connector.points.push_back(p0 * (u * u) + control * (2.0f * u * t) + p1 * (t * t));
                    }
                }
                // The size before the push is the index the connector is about to get.
                net.lanes[size_t(in.lane)].next.push_back(int(net.lanes.size()));
                net.lanes.push_back(std::move(connector));
            }
        }
    }
    return net;
}

} // namespace Platform
