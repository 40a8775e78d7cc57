#pragma once
// Fills a road network with traffic cars and drives them every fixed step: each car follows its
// lane's polyline and picks a random (seeded) next lane at the end of each, keeps its distance to the
// car ahead, slows for bends, waits at stop lines for its junction's green phase and a clear junction
// box, and stops for any physics body a forward ray finds ahead (a wall, a wreck). Cars are kinematic
// bodies with a box collider, so they never leave their lanes while they drive.
//
// The focus (SetFocus: the player's car) is watched along every car's path, through junctions and
// turns as well as straight ahead, and cars live round it (see TrafficSettings). A car the focus or
// a loose car is about to hit, or that is shoved hard, is knocked loose: a dynamic body that physics
// pushes and spins until it stops, then rejoins a lane or is replaced out of sight. Cars stuck for
// good behind a body or in a deadlock are replaced out of sight too.
//
// Give it a network with SetNetwork, before Start or at any time: the cars spawn at Start, or when the
// network arrives after it (replacing any earlier cars). Car indices stay valid until Clear or a new
// network; a slot may be spare (no car on the road) or get a new car (CarSerial). Works without
// physics too (no forward ray, no knocks; transforms are set directly).
//
// Game variants derive from it; OnCarSpawned is called for every new car object.
#include <memory>
#include <span>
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

    // --- the focus ----------------------------------------------------------------------------
    // The body cars watch for and live round (null: none). Its footprint is read from the colliders
    // in its tree when it is set.
    void SetFocus(RigidBody* body);
    RigidBody* Focus() const;
    // Whether a sphere (centre, radius in m) could be seen: within sightDistance of an enabled camera
    // and inside its view, or, with no camera, of the focus looking along its forward. Nothing is in
    // sight without either.
    bool InSight(Vector3 point, float radius) const;

    // --- cars (index 0 .. CarCount() - 1) ---------------------------------------------------
    int CarCount() const { return int(cars_.size()); }
    // Slots with a car on the road, and how many there should be: round the focus, what the density
    // asks for there (as last counted); without one, as many as were placed.
    int ActiveCarCount() const;
    int DesiredCarCount() const { return desired_; }
    // Null for a bad index, a spare slot or a car object destroyed by someone else.
    GameObject* CarObject(int car) const;
    // Where the car is drawn this frame: its "Model" child, shown at the pose interpolated between
    // steps, or the car object itself for a template without one; an anchor for what rides on a car
    // (a label). Null when CarObject is.
    GameObject* CarShown(int car) const;
    bool CarActive(int car) const;
    // Knocked loose: a dynamic body until it rejoins a lane.
    bool CarLoose(int car) const;
    // Changes whenever the slot gets a new car (spawned, or replaced somewhere else).
    unsigned CarSerial(int car) const;
    // The pose driven at the last step (world, metres), on the car's lane.
    Vector3 CarPosition(int car) const;
    Quaternion CarRotation(int car) const;
    float CarSpeed(int car) const; // m/s
    int CarLane(int car) const;
    float CarDistance(int car) const; // m along CarLane
    // The lanes it is on and will take next, CarLane first (empty for a bad index).
    std::span<const int> CarRoute(int car) const;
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
    // After a car object is built, placed and given its body; `index` is its car index.
    virtual void OnCarSpawned(GameObject& /*car*/, int /*index*/) {}

private:
    friend class TrafficCarContact;

    // Something cars must not drive into that is not on a lane: the focus, a loose car, a car going
    // round a body (the whole strip it will drive through). A rectangle on the ground (XZ) with a
    // height range.
    struct Obstacle {
        Vector3 centre;          // of the footprint, world
        Vector3 forward;         // unit, horizontal
        float halfLength = 0.0f, halfWidth = 0.0f;
        float bottom = 0.0f, top = 0.0f; // world y
        Vector3 velocity;        // m/s
        int car = -1;            // its car index; -1 for the focus
        bool solid = true;       // a body (not the strip a passing car claims): it can knock cars
    };
    // Where a car may be placed: every SpotSpacing metres along the ordinary lanes.
    static constexpr float SpotSpacing = 8.0f;
    struct SpawnSpot {
        int lane;
        float distance;
        Vector3 position;
    };

    struct Look {
        int templateIndex = -1; // into settings.carTemplates; -1 for the built-in car
        TrafficCarLook builtIn;
        Vector3 size;           // width, height, length
        float wheelRadius = 0.32f;
    };

    // Out-of-range values of the focus, knock and jam settings: a warning each, then the nearest
    // value in range (a non-number: the default). At Start.
    void CheckSettings();
    void Prepare();
    void SpawnCars();
    Look DrawLook();
    int CreateCar(int lane, float distance, float speed, const Look& look);
    void ExtendRoute(TrafficCarState& car);
    void ShapeBox(TrafficCarState& car, bool loose);
    void Link(int car, int lane);
    void Unlink(int car, int lane);

    void Drive(int car, float dt, PhysicsSystem* physics);
    // What a car's step may do, as Drive's steps work it out.
    struct DriveLimits {
        float target = 0.0f;         // m/s
        float hard = Math::Infinity; // how far the front bumper may move this step
        bool waiting = false;        // first in line at a stop line, kept back by a busy junction
        bool atDeadEnd = false;      // standing there is parking, not being stuck
        bool blocked = false;        // by a body on its path
    };
    DriveLimits LookAlongRoute(int car);
    void SlowForBends(int lane, float laneStart, DriveLimits& limits) const;
    bool FollowCarAhead(int car, int k, int lane, float laneStart, DriveLimits& limits, bool& beforeLine);
    bool StopAtLaneEnd(int car, int k, int lane, float front, bool leaderBeforeLine, DriveLimits& limits);
    static void CountWaitAtLine(TrafficCarState& car, bool waiting, float dt);
    void LookForBodies(int car, float dt, PhysicsSystem* physics, DriveLimits& limits);
    void AvoidObstaclesOnPath(int car, float dt, DriveLimits& limits);
    float ChangeSpeed(TrafficCarState& car, float dt, const DriveLimits& limits);
    void CountStanding(TrafficCarState& car, float dt, bool atDeadEnd);
    void MoveAlong(int car, float travel);
    float Probe(TrafficCarState& car, PhysicsSystem& physics);
    // Free distance (m) from the car's front bumper along its route to the first obstacle on its path
    // within `reach`, that obstacle's speed along the path and the route index of the lane it is on;
    // Infinity when the path is clear.
    float PathToObstacles(int car, float reach, float& aheadSpeed, int& onRoute, int& which) const;
    float PathDistance(const TrafficCarState& car, const Obstacle& obstacle, float reach, int& onRoute, Vector3& direction) const;
    bool TryReroute(int car, float reach);

    // TrafficPassing.cpp: going round a standing body in the other lane.
    bool TryStartPass(int car, const Obstacle& obstacle, float free);
    // Moves the offset on; true while the car is off its lane (it keeps to a walking pace).
    bool UpdatePass(int car, float dt);
    // No other car (moving at least `slowest` m/s) in the strip `offset` m beside the car's lane from
    // `from` to `to` m along it.
    bool PassCorridorClear(int car, float offset, float from, float to, float slowest) const;

    // TrafficBodies.cpp: the focus, obstacles, knocks, loose cars and rejoining.
    void GatherObstacles();
    void KnockCarsAboutToBeHit(float dt);
    // `push`: a velocity change (m/s) on top of how it drove.
    void Knock(int car, Vector3 push = Vector3::Zero());
    // `impulse` (N·s) is what the contact gave the car in the last step.
    void OnCarContact(int car, Vector3 impulse, RigidBody& other);
    void UpdateLoose(int car, float dt);
    bool Rejoin(int car);
    bool SpotIsFree(Vector3 position, Quaternion rotation, float halfLength, float halfWidth, int except) const;

    // TrafficPopulation.cpp: spawning and retiring round the focus, replacing stuck cars.
    void Populate();
    int DesiredCars();
    void Retire(int car);
    bool SpawnAt(const SpawnSpot& spot, bool initial);
    bool SpotAllowed(const SpawnSpot& spot, float halfLength, float halfWidth, bool initial) const;
    float SpawnSpeed(int lane, float distance, float halfLength) const;
    void PlaceSlot(int slot, int lane, float distance, float speed);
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
    std::vector<SpawnSpot> spots_;
    std::vector<Obstacle> obstacles_; // this step's
    Ref<RigidBody> focus_;
    Vector3 focusCentre_;          // of its footprint, in its body's frame
    Vector3 focusHalfSize_;        // half width, half height, half length
    Vector3 desiredAt_{Math::Infinity, 0.0f, 0.0f}; // where the focus was when DesiredCars last counted
    int desired_ = 0;
    bool prepared_ = false;
    bool started_ = false;
};

} // namespace Platform
