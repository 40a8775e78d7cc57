/*
 * Builds the pad's axis table, where order matters: forward before back, triggers before the
 * stick.
 */
#include "Scripts/Game/DrivingAxes.h"

namespace Vordane {

std::vector<Platform::GamepadAxisBinding> DrivingPadAxes() {
    using Platform::GamepadAxis;
    return {
        {"Horizontal", {{GamepadAxis::LeftX}}},
        {"Vertical", {{GamepadAxis::RightTrigger, GamepadAxis::LeftTrigger}, {GamepadAxis::LeftY}}},
    };
}

} // namespace Vordane
