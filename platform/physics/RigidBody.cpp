/*
 * Holds a body's settings and passes changes on to the world it is registered in. The pointer
 * record_ splits nearly every method in two: when set, the live state is in the Bullet body and
 * its record; when null, settings and velocities are kept in the component and poses come from the
 * transform. OnEnable registers the body, while OnDisable and the destructor remove it. Forces are
 * only summed in the record and wait there for the next step.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"

namespace Platform {

using namespace PhysicsDetail;

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// False for NaN and infinity as well as for negative numbers.
bool NonNegative(float v) { return std::isfinite(v) && v >= 0.0f; }
} // namespace

RigidBody::~RigidBody() {
    if (record_) record_->world->RemoveBody(*this);
}

void RigidBody::ApplySettings(const RigidBodySettings& settings) {
    // Checked on a copy, field by field, so one bad value does not reject the rest: with a current
    // mass of 5, passing mass -1 and drag 2 keeps 5 and takes 2.
    RigidBodySettings s = settings;
    if (!(std::isfinite(s.mass) && s.mass > 0.0f)) {
        Log::Warning("rigid body on \"" + Name() + "\": mass must be positive; keeping " + std::to_string(settings_.mass));
        s.mass = settings_.mass;
    }
    if (!NonNegative(s.drag)) s.drag = settings_.drag;
    if (!NonNegative(s.angularDrag)) s.angularDrag = settings_.angularDrag;
    if (!NonNegative(s.sleepLinearThreshold)) s.sleepLinearThreshold = settings_.sleepLinearThreshold;
    if (!NonNegative(s.sleepAngularThreshold)) s.sleepAngularThreshold = settings_.sleepAngularThreshold;
    settings_ = s;
    if (record_) record_->world->BodyChanged(*record_);
}

void RigidBody::SetMass(float kg) {
    if (!(std::isfinite(kg) && kg > 0.0f)) {
        Log::Warning("rigid body on \"" + Name() + "\": mass " + std::to_string(kg) + " is not positive; keeping " +
                     std::to_string(settings_.mass));
        return;
    }
    // An unchanged mass returns early and spares the world a BodyChanged.
    if (settings_.mass == kg) return;
    settings_.mass = kg;
    if (record_) record_->world->BodyChanged(*record_);
}

void RigidBody::SetDrag(float drag) {
    if (!NonNegative(drag)) {
        Log::Warning("rigid body on \"" + Name() + "\": drag " + std::to_string(drag) + " is negative; ignored");
        return;
    }
    // Stored without telling the world, since Bullet's own damping is off and its body holds no
    // copy to update.
    settings_.drag = drag;
}

void RigidBody::SetAngularDrag(float drag) {
    if (!NonNegative(drag)) {
        Log::Warning("rigid body on \"" + Name() + "\": angular drag " + std::to_string(drag) + " is negative; ignored");
        return;
    }
    settings_.angularDrag = drag;
}

void RigidBody::SetUseGravity(bool use) {
    if (settings_.useGravity == use) return;
    settings_.useGravity = use;
    // Bullet does not integrate a sleeping body, so without the wake it would hang in place after
    // gravity is switched on.
    if (record_) record_->world->Wake(*record_);
}

// Until the next step the setting and Bullet's own kinematic flag can disagree. Methods that
// accept velocities or forces go by the setting; IsSleeping and Sleep go by Bullet's flag.
void RigidBody::SetIsKinematic(bool kinematic) {
    if (settings_.isKinematic == kinematic) return;
    settings_.isKinematic = kinematic;
    if (record_) record_->world->BodyChanged(*record_);
}

void RigidBody::SetInterpolate(bool interpolate) { settings_.interpolate = interpolate; }

Vector3 RigidBody::CenterOfMass() const {
    // The record's centre is used only while the shape is up to date. Otherwise the stored value
    // is returned, which is zero unless one was set.
    if (record_ && !record_->shapeDirty) return ToVector3(record_->comLocal);
    return centerOfMass_;
}

void RigidBody::SetCenterOfMass(Vector3 local) {
    if (!Finite(local)) {
        Log::Warning("rigid body on \"" + Name() + "\": centre of mass is not finite; ignored");
        return;
    }
    centerOfMass_ = local;
    // A separate flag, because (0, 0, 0) is a valid centre to ask for and must differ from "not
    // set".
    centerOfMassSet_ = true;
    if (record_) record_->world->BodyChanged(*record_);
}

void RigidBody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    centerOfMass_ = Vector3::Zero();
    if (record_) record_->world->BodyChanged(*record_);
}

Vector3 RigidBody::WorldCenterOfMass() const {
    // Bullet places a body's origin at its centre of mass, so no offset is added here.
    if (record_ && record_->inWorld) return ToVector3(record_->body->getCenterOfMassPosition());
    return GetTransform().TransformPoint(CenterOfMass());
}

// Zero while the body is not registered, so check before dividing by it.
Vector3 RigidBody::InertiaTensor() const { return record_ ? ToVector3(record_->inertia) : Vector3::Zero(); }

Vector3 RigidBody::Velocity() const {
    if (record_) return ToVector3(record_->body->getLinearVelocity());
    return velocity_;
}

void RigidBody::SetVelocity(Vector3 velocity) {
    if (!Finite(velocity)) return;
    if (!record_) {
        velocity_ = velocity;
        return;
    }
    // By the setting, not Bullet's flag: a body just made dynamic keeps what it is given before the
    // next step makes it so.
    if (settings_.isKinematic) return;
    record_->body->setLinearVelocity(ToBt(velocity));
    // Setting zero does not wake a sleeping body; any other velocity must, or it would have no
    // effect.
    if (velocity.SqrMagnitude() > 0.0f) record_->world->Wake(*record_);
}

Vector3 RigidBody::AngularVelocity() const {
    if (record_) return ToVector3(record_->body->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vector3 radiansPerSecond) {
    if (!Finite(radiansPerSecond)) return;
    if (!record_) {
        angularVelocity_ = radiansPerSecond;
        return;
    }
    if (settings_.isKinematic) return;
    record_->body->setAngularVelocity(ToBt(radiansPerSecond));
    if (radiansPerSecond.SqrMagnitude() > 0.0f) record_->world->Wake(*record_);
}

Vector3 RigidBody::PointVelocity(Vector3 worldPoint) const {
    // Linear velocity plus spin × offset from the centre of mass. A spin of (0, 2, 0) rad/s at an
    // offset of (3, 0, 0) m adds (0, 0, -6) m/s.
    if (!record_) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - WorldCenterOfMass());
    const btRigidBody& body = *record_->body;
    // Despite its name, the Bullet call takes an offset in world axes from the centre of mass, so
    // the point is not rotated into the body's frame.
    return ToVector3(body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getCenterOfMassPosition()));
}

// Calls add up within a mode: 10 N and then 5 N along one axis before a step leave 15 N. Each mode
// has its own sum because they differ in how mass and time enter. A force given while unregistered
// or kinematic is dropped, not kept for later, and a zero force returns before it can wake the
// body.
void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (!record_ || settings_.isKinematic || !Finite(force) || force.SqrMagnitude() == 0.0f) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: record_->force += f; break;
    case ForceMode::Acceleration: record_->acceleration += f; break;
    case ForceMode::Impulse: record_->impulse += f; break;
    case ForceMode::VelocityChange: record_->velocityChange += f; break;
    }
    record_->world->Wake(*record_);
}

// Turned by the simulated rotation, not by the blended one the transform may be showing.
void RigidBody::AddRelativeForce(Vector3 localForce, ForceMode mode) { AddForce(Rotation() * localForce, mode); }

// Follows the same rules as AddForce, with separate sums for the angular side.
void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!record_ || settings_.isKinematic || !Finite(torque) || torque.SqrMagnitude() == 0.0f) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force: record_->torque += t; break;
    case ForceMode::Acceleration: record_->angularAcceleration += t; break;
    case ForceMode::Impulse: record_->angularImpulse += t; break;
    case ForceMode::VelocityChange: record_->angularVelocityChange += t; break;
    }
    record_->world->Wake(*record_);
}

void RigidBody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) { AddTorque(Rotation() * localTorque, mode); }

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (!record_ || !Finite(worldPosition)) return;
    // Mass-independent modes become the force that gives that change to the whole body.
    if (mode == ForceMode::Acceleration) {
        // Multiplying by mass keeps the push the same but lets the torque below act against the
        // body's inertia, where the original mode would treat it directly as an angular change.
        // For 3 m/s² on 4 kg the force is 12 N; applied 2 m from the centre at a right angle, it
        // gives 24 N·m.
        force = force * settings_.mass;
        mode = ForceMode::Force;
    } else if (mode == ForceMode::VelocityChange) {
        force = force * settings_.mass;
        mode = ForceMode::Impulse;
    }
    AddForce(force, mode);
    // A force through the centre of mass gives a zero torque, which AddTorque ignores.
    AddTorque(Vector3::Cross(worldPosition - WorldCenterOfMass(), force), mode);
}

// Read from the record because, with interpolation on, the transform may show a pose between two
// steps.
Vector3 RigidBody::Position() const {
    if (record_ && record_->inWorld) {
        Vector3 p;
        Quaternion q;
        record_->ObjectPose(p, q);
        return p;
    }
    return GetTransform().Position();
}

Quaternion RigidBody::Rotation() const {
    if (record_ && record_->inWorld) {
        Vector3 p;
        Quaternion q;
        record_->ObjectPose(p, q);
        return q;
    }
    return GetTransform().Rotation();
}

void RigidBody::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    if (!Finite(position)) return;
    // The world moves a registered body, so that body and transform change together; an
    // unregistered one has only its transform.
    if (record_)
        record_->world->Teleport(*record_, position, rotation.Normalized());
    else
        GetTransform().SetPositionAndRotation(position, rotation);
}

void RigidBody::MovePosition(Vector3 position) {
    if (!Finite(position)) return;
    if (settings_.isKinematic || !record_)
        GetTransform().SetPosition(position); // a kinematic body follows its transform at the next step
    else
        SetPositionAndRotation(position, Rotation());
}

void RigidBody::MoveRotation(Quaternion rotation) {
    if (settings_.isKinematic || !record_)
        GetTransform().SetRotation(rotation);
    else
        SetPositionAndRotation(Position(), rotation);
}

bool RigidBody::IsSleeping() const {
    // A kinematic body always counts as awake, whatever its activation state.
    if (!record_ || !record_->inWorld || record_->body->isKinematicObject()) return false;
    return record_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    if (!record_ || record_->body->isKinematicObject()) return;
    btRigidBody& body = *record_->body;
    // Velocities are cleared first, so a body woken later starts from rest instead of resuming its
    // old motion.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (record_) record_->world->Wake(*record_);
}

void RigidBody::SetSleepThresholds(float linear, float angular) {
    // Both values are checked before either is stored, so a bad one leaves the pair as it was.
    if (!NonNegative(linear) || !NonNegative(angular)) {
        Log::Warning("rigid body on \"" + Name() + "\": sleep thresholds must be >= 0; ignored");
        return;
    }
    settings_.sleepLinearThreshold = linear;
    settings_.sleepAngularThreshold = angular;
    // Given straight to Bullet, with no need for the wider BodyChanged.
    if (record_) record_->body->setSleepingThresholds(linear, angular);
}

// Also called again by PhysicsSystem, to adopt live components and to move strays to their new
// scene's world. If no world is available the body stays unregistered and keeps working from its
// own fields.
void RigidBody::OnEnable() {
    if (WorldImpl* world = WorldOf(*this, true)) world->AddBody(*this);
}

void RigidBody::OnDisable() {
    // Goes through the record's world rather than WorldOf, because the object may have changed
    // scene since it was registered.
    if (record_) record_->world->RemoveBody(*this);
}

} // namespace Platform
