#pragma once
// Named axes a game controller holds while a stick or trigger is off centre, from bindings the game
// gives. Centred again, an axis is cleared, so the keyboard has it back.
//
//   GamepadAxisFeed pad({{"Steer", {{GamepadAxis::LeftX}}},
//                        {"Throttle", {{GamepadAxis::RightTrigger, GamepadAxis::LeftTrigger}, {GamepadAxis::LeftY}}}});
//   pad.Apply(input); // once a frame, after the controller's events
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Gamepad.h"

namespace Platform {

class Input;

// Reads `positive` minus `negative` (a pair of triggers), each with the pad's dead zone applied.
struct GamepadAxisSource {
    GamepadAxisSource(GamepadAxis positive, std::optional<GamepadAxis> negative = std::nullopt)
        : positive(positive), negative(negative) {}
    GamepadAxis positive;
    std::optional<GamepadAxis> negative;
};

struct GamepadAxisBinding {
    std::string axis;
    // The first source that is off centre gives the axis its value.
    std::vector<GamepadAxisSource> sources;
};

class GamepadAxisFeed {
public:
    GamepadAxisFeed() = default;
    explicit GamepadAxisFeed(std::vector<GamepadAxisBinding> bindings);

    const std::vector<GamepadAxisBinding>& Bindings() const { return bindings_; }
    // Holds each bound axis of `input` at its pad value while that is not 0 and clears it once, when
    // it comes back to 0 (or the pad goes away). An axis the pad never moved is left alone.
    void Apply(Input& input);

private:
    std::vector<GamepadAxisBinding> bindings_;
    std::vector<bool> holding_;
};

} // namespace Platform
