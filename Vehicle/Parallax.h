#pragma once
// Scrolls the texture of the UI image on its object over time (a moving backdrop): the offset's x
// is start + time since start × speed, in texture widths, so a repeating texture slides sideways.
// The image is the object's RawImage; its uv rect keeps its size and moves to the offset.
#include "platform/core/Component.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/math/Vector2.h"

class Parallax : public Platform::Component {
public:
    static constexpr int ExecutionOrder = Platform::ExecutionOrder::Camera;
    float speed = 0.5f; // texture widths per second
    float start = 0.0f;
    Platform::Vector2 offset{0.0f, 0.0f};

    void Update() override;
};
