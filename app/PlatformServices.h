#pragma once
// The platform systems every run installs on its runtime: physics, the clip registry, audio (silent
// when headless or without a device), tweens and the UI, whose draw list goes to the renderer when
// there is one.
#include <memory>

namespace Platform {
class AudioClips;
class AudioSystem;
class PhysicsSystem;
class Runtime;
class TweenSystem;
namespace Ui {
class UiSystem;
}
} // namespace Platform

namespace Vordane::App {

class PlatformServices {
public:
    // Input must already be a service of the runtime (the UI reads it).
    PlatformServices(Platform::Runtime& runtime, bool headless);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Empty until the game registers its sounds.
    Platform::AudioClips& Clips() { return *clips_; }

private:
    std::unique_ptr<Platform::PhysicsSystem> physics_;
    std::unique_ptr<Platform::AudioClips> clips_;
    std::unique_ptr<Platform::AudioSystem> audio_;
    std::unique_ptr<Platform::TweenSystem> tweens_;
    std::unique_ptr<Platform::Ui::UiSystem> ui_;
};

} // namespace Vordane::App
