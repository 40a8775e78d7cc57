/*
 * Hands out settings by reference, either the listed component's own or one static set shared by
 * all runtimes.
 */
#include "platform/render/RenderEnvironment.h"

#include "platform/core/GameObject.h"

namespace Platform {

const EnvironmentSettings& RenderEnvironment::Current(const Runtime& runtime) {
    static const EnvironmentSettings defaults;
    for (const RenderEnvironment* e : Enabled(runtime))
        return e->settings;
    return defaults;
}

} // namespace Platform
