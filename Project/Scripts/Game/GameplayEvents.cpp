/*
 * Registers the component in its runtime's instance slot on creation and takes it out on
 * destruction, so Instance finds it only in between.
 */
#include "Scripts/Game/GameplayEvents.h"

#include "platform/core/InstanceSlot.h"

namespace Vordane {

GameplayEvents* GameplayEvents::Instance(const Platform::Runtime& runtime) {
    return Platform::InstanceSlot<GameplayEvents>::Get(runtime);
}

void GameplayEvents::OnCreate() { Platform::InstanceSlot<GameplayEvents>::Register(GetRuntime(), *this); }

void GameplayEvents::OnDestroy() { Platform::InstanceSlot<GameplayEvents>::Unregister(GetRuntime(), *this); }

} // namespace Vordane
