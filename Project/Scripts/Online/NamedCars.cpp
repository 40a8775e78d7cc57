/*
 * Pairs the traffic's names with cars and keeps each name's board over its car. Start makes the
 * boards; LateUpdate then asks Keeps which pairs still hold, lets HandOut find cars for the rest,
 * and last places the boards by the new pairing. The shared state is _named, which holds a car
 * index with the serial that car had when it was handed out. Keeps and HandOut use the traffic
 * reference unchecked, so they may run only after LateUpdate has tested it.
 */
#include "Scripts/Online/NamedCars.h"

#include <cmath>

#include "Scripts/Online/NameBoard.h"
#include "Scripts/Online/Nickname.h"
#include "Scripts/Online/OnlineSystem.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace Vordane::Online {

using namespace Platform;

namespace {

// Height is left out: (0, 0, 0) and (3, 10, 4) are 5 m apart.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

constexpr float HandOutSeconds = 0.25f; // between looks for cars for the names without one

} // namespace

GameObject* NamedCars::Board(int n) const { return n >= 0 && n < BoardCount() ? _named[size_t(n)].board.Get() : nullptr; }
int NamedCars::CarOf(int n) const { return n >= 0 && n < BoardCount() ? _named[size_t(n)].car : -1; }

void NamedCars::Start() {
    const OnlineSystem* system = traffic.Get();
    if (!system) return;
    Scene& scene = GetGameObject().GetScene();
    for (int n = 0; n < system->NamedCount(); ++n) {
        GameObject& go = scene.CreateObject("NameLabel" + std::to_string(n + 1));
        auto& board = go.AddComponent<NameBoard>();
        board.SetText(system->NameOf(n));
        go.AddComponent<Nickname>()._nickname = &board;
        go.SetActive(false); // until its name is on a car
        _named.push_back({&go});
    }
}

// An index alone does not identify a car: a different serial means the name's car is gone, even if
// the index is active again.
bool NamedCars::Keeps(const Named& named, Vector3 focus) const {
    const OnlineSystem& system = *traffic.Get();
    if (named.car < 0 || !system.CarActive(named.car) || system.CarSerial(named.car) != named.serial) return false;
    const Vector3 at = system.CarPosition(named.car);
    const Vector3 size = system.CarSize(named.car);
    if (system.InSight(at, size.z)) return true; // never swapped under the player's eyes
    // The release distance is larger than the hand-out distance so that names don't flicker at the
    // edge: with 140 and 180, an unseen car at 150 m keeps its name but would not be given one.
    return !system.CarLoose(named.car) && FlatDistance(at, focus) <= releaseDistance;
}

void NamedCars::HandOut(Named& named, Vector3 focus, bool first) {
    const OnlineSystem& system = *traffic.Get();
    // The first time the cars in view come first (the player sees names from the start); later only
    // cars out of sight may take a name.
    for (const bool inView : {true, false}) {
        if (!first && inView) continue;
        float best = handOutDistance;
        // Cleared before the search, so the taken test below doesn't count this name's own old
        // car.
        named.car = -1;
        for (int car = 0; car < system.CarCount(); ++car) {
            if (!system.CarActive(car) || system.CarLoose(car)) continue;
            const Vector3 at = system.CarPosition(car);
            const float d = FlatDistance(at, focus);
            // The strict comparison leaves out a car exactly at the limit, and of two equally near
            // cars the lower index wins.
            if (d >= best || system.InSight(at, system.CarSize(car).z) != inView) continue;
            bool taken = false;
            for (const Named& other : _named) taken = taken || other.car == car;
            if (taken) continue;
            best = d;
            named.car = car;
        }
        if (named.car >= 0) break;
    }
    named.serial = named.car >= 0 ? system.CarSerial(named.car) : 0;
}

void NamedCars::LateUpdate() {
    const OnlineSystem* system = traffic.Get();
    const RigidBody* focus = system ? system->Focus() : nullptr;
    if (!focus) return;
    const Vector3 at = focus->Position();
    _untilHandOut -= GetTime().UnscaledDeltaTime();
    // The first pass ignores the timer. Later passes wait for it, so a name that loses its car in
    // between has no car until the next pass.
    const bool handOut = !_handedOut || _untilHandOut <= 0.0f;
    if (handOut) _untilHandOut = HandOutSeconds;
    for (Named& named : _named) {
        if (Keeps(named, at)) continue;
        named.car = -1;
        if (handOut) HandOut(named, at, !_handedOut);
    }
    // Set even if some names found no car; from now on those can only take one out of sight.
    _handedOut = true;

    for (const Named& named : _named) {
        GameObject* board = named.board.Get();
        if (!board) continue;
        const GameObject* shown = system->CarShown(named.car);
        if (board->ActiveSelf() != (shown != nullptr)) board->SetActive(shown != nullptr);
        if (!shown) continue;
        const float up = system->CarSize(named.car).y + lift;
        board->GetTransform().SetPosition(shown->GetTransform().Position() + Vector3(0.0f, up, 0.0f));
    }
}

void NamedCars::OnDisable() {
    // LateUpdate puts each back over its car.
    for (Named& named : _named)
        if (GameObject* board = named.board.Get()) board->SetActive(false);
}

void NamedCars::OnDestroy() {
    // The boards are separate scene objects, so they are destroyed here explicitly.
    for (Named& named : _named)
        if (GameObject* board = named.board.Get()) GetRuntime().Destroy(*board);
    _named.clear();
}

} // namespace Vordane::Online
