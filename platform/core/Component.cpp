/*
 * Gives a component access to its object's transform, runtime, name and tag, and passes enabling
 * and routines on to the runtime. Everything here goes through gameObject_ unchecked, so it must
 * be set before any of these calls.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Platform {

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
Runtime& Component::GetRuntime() const { return gameObject_->GetRuntime(); }
const Time& Component::GetTime() const { return GetRuntime().GetTime(); }
const std::string& Component::Name() const { return gameObject_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

// The flag is stored before the runtime is told. On an inactive object only the flag changes, and
// neither activation nor deactivation runs.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_->ActiveInHierarchy()) return;
    if (enabled)
        GetRuntime().ActivateComponent(*this);
    else
        GetRuntime().DeactivateComponent(*this);
}

// A nonzero result means the object was still active when this returned; the routine is started
// under this component, which StopAllRoutines relies on.
RoutineId Component::StartRoutine(Routine routine) {
    if (!gameObject_->ActiveInHierarchy()) {
        Log::Warning("a routine cannot start on the inactive object \"" + gameObject_->Name() + "\"");
        return 0;
    }
    RoutineScheduler& scheduler = GetRuntime().Routines();
    const RoutineId id = scheduler.Start(this, std::move(routine), GetTime());
    // The first run may have deactivated its own object.
    if (id && !gameObject_->ActiveInHierarchy()) {
        scheduler.Stop(id);
        return 0;
    }
    return id;
}

void Component::StopRoutine(RoutineId id) { GetRuntime().Routines().Stop(id); }
void Component::StopAllRoutines() { GetRuntime().Routines().StopAll(this); }

} // namespace Platform
