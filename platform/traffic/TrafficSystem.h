#pragma once
// Fills a road network with traffic cars and drives them every fixed step: each car follows its
// lane's polyline and picks a random (seeded) next lane at the end of each, keeps its distance to the
// car ahead, slows for bends, waits at stop lines for its junction's green phase and a clear junction
// box, and stops for any physics body a forward ray finds ahead (the player's car, a wall). Cars are
// kinematic bodies with a box collider: dynamic bodies collide with them and are pushed, while the
// cars never leave their lanes.
//
// Give it a network with SetNetwork, before Start or at any time: the cars spawn at Start, or when the
// network arrives after it (replacing any earlier cars). Car indices stay valid until Clear or a new
// network. Works without physics too (no forward ray; transforms are set directly).
//
// Game variants derive from it; OnCarSpawned is called for every new car.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/traffic/JunctionSignals.h"
#include "platform/traffic/LaneGraph.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficCarModel.h"
#include "platform/traffic/TrafficCarState.h"
#include "platform/traffic/TrafficSettings.h"

namespace Platform {

class PhysicsSystem;

class TrafficSystem : public Component {
public:
    TrafficSettings settings;

    TrafficSystem() = default;
    ~TrafficSystem() override = default;

    void SetNetwork(std::shared_ptr<const RoadNetwork> network);
    const std::shared_ptr<const RoadNetwork>& Network() const { return network_; }
    // The network as driven (validated, with lengths); empty until the first spawn.
    const LaneGraph& Lanes() const { return graph_; }

    // --- cars (index 0 .. CarCount() - 1) ---------------------------------------------------
    int CarCount() const { return int(cars_.size()); }
    // Null for a bad index or a car object destroyed by someone else.
    GameObject* CarObject(int car) const;
    // The pose driven at the last step (world, metres), on the car's lane.
    Vector3 CarPosition(int car) const;
    Quaternion CarRotation(int car) const;
    float CarSpeed(int car) const; // m/s
    int CarLane(int car) const;
    float CarDistance(int car) const; // m along CarLane
    // Width, height, length of the car's box (m).
    Vector3 CarSize(int car) const;
    // Places one more car with its centre `distance` metres along `lane` (clamped to the lane), at
    // `speed` m/s, wherever asked (no overlap check). Returns its index, or -1 for a lane that cannot
    // be driven or when there is no network.
    int AddCar(int lane, float distance, float speed = 0.0f);
    // A held car brakes to a stop and stays until released.
    void HoldCar(int car, bool held);
    // Spawns settings.carsAmount cars anew (after Clear).
    void Respawn();
    // Destroys every car.
    void Clear();

    // --- junctions ------------------------------------------------------------------------------
    int JunctionCount() const { return signals_.JunctionCount(); }
    // The signal group that has green now, or JunctionSignals::AllRed.
    int JunctionPhase(int junction) const { return signals_.Phase(junction); }
    // Pins a junction to one phase (a group, or AllRed) until released; for scripts and tests.
    void HoldJunctionPhase(int junction, int phase) { signals_.Hold(junction, phase); }
    void ReleaseJunctionPhase(int junction) { signals_.Release(junction); }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // After a car is built, placed and given its body; `index` is its car index.
    virtual void OnCarSpawned(GameObject& /*car*/, int /*index*/) {}

private:
    struct Look {
        int templateIndex = -1; // into settings.carTemplates; -1 for the built-in car
        TrafficCarLook builtIn;
        Vector3 size;           // width, height, length
        float wheelRadius = 0.32f;
    };

    void Prepare();
    void SpawnCars();
    Look DrawLook();
    int CreateCar(int lane, float distance, float speed, const Look& look);
    void ExtendRoute(TrafficCarState& car);
    void Link(int car, int lane);
    void Unlink(int car, int lane);

    void Drive(int car, float dt, PhysicsSystem* physics);
    float Probe(TrafficCarState& car, PhysicsSystem& physics);
    enum class Entry { Go, Red, Blocked };
    Entry TryEnterJunction(int car);
    bool ExitHasRoom(int car) const;
    void Advance(int car, float travel);
    void Place(TrafficCarState& car, bool teleport);
    Vector3 RoutePoint(const TrafficCarState& car, float along) const;

    std::shared_ptr<const RoadNetwork> network_;
    LaneGraph graph_;
    JunctionSignals signals_;
    Random random_{1};
    std::vector<TrafficCarState> cars_;
    std::vector<int> laneFirst_; // per lane: first car on it, -1 for none
    bool prepared_ = false;
    bool started_ = false;
};

} // namespace Platform
