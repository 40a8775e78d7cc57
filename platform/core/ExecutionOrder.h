#pragma once
// When a component type runs within a per-frame phase, relative to other types: lower first, then in
// creation order. A type states its band with a public `static constexpr int ExecutionOrder`; types
// without one run at Default. Derived types inherit their base's band.
//
// The bands follow the flow of one frame's data: what reads devices, what turns that into control
// (car controllers, AI drivers), the simulation and game rules, then what only follows and shows the
// result (cameras, then read-outs and HUD).
#include <type_traits>

namespace Platform {

struct ExecutionOrder {
    static constexpr int Input = -300;
    static constexpr int Control = -200;
    static constexpr int Early = -100;
    static constexpr int Default = 0;
    static constexpr int Late = 100;
    static constexpr int Camera = 200;
    static constexpr int Presentation = 300;
};

template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::ExecutionOrder; })
        return int(T::ExecutionOrder);
    else
        return ExecutionOrder::Default;
}

} // namespace Platform
