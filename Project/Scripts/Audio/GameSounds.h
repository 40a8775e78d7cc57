#pragma once
// The sounds of the interface, wherever it is shown (the garage has no sound pool of its own): a click
// on every button press or focus confirm, coins on every purchase and every reward paid. Installed by
// the game's assembly after the UI and the wallet; it plays on a few 2D voices of its own in the
// runtime's persistent scene, made on first use.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Platform {
class AudioSource;
class Runtime;
} // namespace Platform

namespace Vordane {

class GameSounds {
public:
    // Listens to the runtime's UI and wallet, those that are installed. The runtime must outlive it.
    static std::unique_ptr<GameSounds> Install(Platform::Runtime& runtime);
    ~GameSounds();
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;

    // Plays the registry's clip of that name once, 2D, on an idle voice (a new one when all are busy).
    void Play(std::string_view clip);

private:
    explicit GameSounds(Platform::Runtime& runtime) : runtime_(runtime) {}

    Platform::Runtime& runtime_;
    Platform::ConnectionSet connections_;
    Platform::Ref<Platform::GameObject> voices_;
};

} // namespace Vordane
