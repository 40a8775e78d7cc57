/*
 * Copies gamepad sticks and triggers into Input's named axes on each Apply, remembering per
 * binding whether it holds the axis so that it releases only what it set.
 */
#include "platform/input/GamepadAxisFeed.h"

#include "platform/input/Input.h"

namespace Platform {
namespace {

float Read(const Gamepad& pad, const GamepadAxisBinding& binding) {
    if (!pad.IsConnected()) return 0.0f;
    for (const GamepadAxisSource& source : binding.sources) {
        float value = pad.GetAxis(source.positive);
        // With a trigger pair, 0.75 on the positive side and 0.25 on the negative give 0.5; equal
        // pulls cancel to 0 and the next source is tried.
        if (source.negative) value -= pad.GetAxis(*source.negative);
        if (value != 0.0f) return value;
    }
    return 0.0f;
}

} // namespace

GamepadAxisFeed::GamepadAxisFeed(std::vector<GamepadAxisBinding> bindings)
    : bindings_(std::move(bindings)), holding_(bindings_.size(), false) {}

void GamepadAxisFeed::Apply(Input& input) {
    const Gamepad& pad = input.GetGamepad();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const float value = Read(pad, bindings_[i]);
        if (value != 0.0f) {
            input.SetAxis(bindings_[i].axis, value);
            holding_[i] = true;
        } else if (holding_[i]) {
            input.ClearAxis(bindings_[i].axis);
            holding_[i] = false;
        }
    }
}

} // namespace Platform
