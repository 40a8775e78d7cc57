/*
 * Builds the shared systems on one runtime and keeps the owning pointers for as long as this
 * object lives. The constructor then adds a late layout hook that passes the UI's draw list to the
 * renderer. That hook holds a bare pointer to the UI system, so frames must not run once this
 * object is destroyed.
 */
#include "app/PlatformServices.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace Vordane::App {

PlatformServices::PlatformServices(Platform::Runtime& runtime, bool headless)
    : physics_(Platform::PhysicsSystem::Install(runtime)),
      clips_(Platform::AudioClips::Install(runtime)),
      audio_(headless ? Platform::AudioSystem::Install(runtime, Platform::AudioBackendKind::Silent)
                      : Platform::AudioSystem::Install(runtime)),
      tweens_(Platform::TweenSystem::Install(runtime)),
      ui_(Platform::Ui::UiSystem::Install(runtime)) {
    // After the UI's own layout hook, so the list is this frame's.
    runtime.AddHook(Platform::FramePhase::Layout, Platform::HookPriority::Late, [&runtime, ui = ui_.get()] {
        // Looked up each time the hook runs, so a renderer installed later is still found.
        if (auto* renderer = runtime.GetService<Platform::Renderer>()) renderer->SubmitOverlay(ui->DrawList());
    });
}

PlatformServices::~PlatformServices() = default;

} // namespace Vordane::App
