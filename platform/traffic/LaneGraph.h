#pragma once
// A road network checked and indexed for driving: lane lengths, sampling by distance along a lane,
// validated successors, how fast each lane's bends may be taken, which junction a connector crosses
// and which connectors of a junction cross or merge with each other. Built once per network; every
// query is allocation-free. Problems in the network are logged once, at Build.
#include <span>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/traffic/RoadNetwork.h"

namespace Platform {

class LaneGraph {
public:
    // maxLateralAcceleration (m/s²) sets the bend speeds.
    void Build(const RoadNetwork& network, float maxLateralAcceleration);
    void Reset();

    int LaneCount() const { return int(lanes_.size()); }
    int JunctionCount() const { return int(junctionGroups_.size()); }
    // Lanes with fewer than two distinct points are unusable: nothing leads into them.
    bool Usable(int lane) const { return lanes_[size_t(lane)].length > 0.0f; }
    float Length(int lane) const { return lanes_[size_t(lane)].length; }
    float SpeedLimit(int lane) const { return lanes_[size_t(lane)].speedLimit; }
    // Vertices where the lane turns, with the speed (m/s) that keeps the turn within the lateral
    // acceleration; in driving order. Straight lanes have none.
    struct Bend {
        float distance; // m from the lane's start to where the turn begins
        float length;   // m over which it turns
        float speed;    // m/s
    };
    std::span<const Bend> Bends(int lane) const;
    bool IsConnector(int lane) const { return lanes_[size_t(lane)].connector; }
    // Junction at the lane's end where cars wait (-1: none), and the phase that lets it go.
    int StopJunction(int lane) const { return lanes_[size_t(lane)].junction; }
    int SignalGroup(int lane) const { return lanes_[size_t(lane)].signalGroup; }
    int SignalGroups(int junction) const { return junctionGroups_[size_t(junction)]; }
    std::span<const int> Next(int lane) const;
    // Connectors of the same junction whose paths cross or merge with this one's.
    std::span<const int> Conflicts(int lane) const;
    int DeadEndCount() const { return deadEnds_; }

    // Clamped to the lane; distance in metres from its first point.
    Vector3 PointAt(int lane, float distance) const;
    // Unit direction of travel at that distance.
    Vector3 DirectionAt(int lane, float distance) const;
    // Horizontal (XZ) distance from a point to the lane's polyline.
    float DistanceXZ(int lane, Vector3 point) const;
    // The lane's points and each one's distance from its first.
    std::span<const Vector3> Points(int lane) const;
    std::span<const float> PointDistances(int lane) const;
    // The usable lane nearest the point (XZ, within maxDistance m) whose direction there is within
    // maxAngle degrees of `heading`, and the distance along it; -1 when there is none. Looks at every
    // lane: for rare events (a car rejoining traffic), not for every step.
    int Nearest(Vector3 point, Vector3 heading, float maxDistance, float maxAngle, float& along) const;

private:
    struct LaneInfo {
        int firstPoint = 0, pointCount = 0;
        int firstNext = 0, nextCount = 0;
        int firstConflict = 0, conflictCount = 0;
        int firstBend = 0, bendCount = 0;
        float length = 0.0f;
        float speedLimit = 0.0f;
        int junction = -1;
        int signalGroup = 0;
        bool connector = false;
    };

    int Segment(const LaneInfo& lane, float distance) const;
    void FindConflicts();

    std::vector<LaneInfo> lanes_;
    std::vector<Vector3> points_;
    std::vector<float> cumulative_; // distance at each point, per lane
    std::vector<int> next_;
    std::vector<int> conflicts_;
    std::vector<Bend> bends_;
    std::vector<int> junctionGroups_;
    int deadEnds_ = 0;
};

} // namespace Platform
