/*
 * Turns interface presses and wallet events into one-shot 2D sounds. Install connects handlers
 * that call Play, which checks the clip's name, borrows a voice that is not playing or adds one,
 * and starts it. The voices share one object, which the destructor destroys through the runtime.
 */
#include "Scripts/Audio/GameSounds.h"

#include "Scripts/Audio/GameClips.h"
#include "Scripts/Wallet/Wallet.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiSystem.h"

namespace Vordane {

using namespace Platform;

std::unique_ptr<GameSounds> GameSounds::Install(Runtime& runtime) {
    std::unique_ptr<GameSounds> sounds(new GameSounds(runtime));
    // The handlers keep this raw pointer; it stays good after the return because moving the
    // unique_ptr does not move the object.
    GameSounds* self = sounds.get();
    if (Ui::UiSystem* ui = Ui::UiSystem::Of(runtime))
        sounds->connections_.Add(ui->Pressed.Connect([self] { self->Play(GameClips::Click); }));
    if (Menu::Wallet* wallet = Menu::Wallet::Of(runtime)) {
        sounds->connections_.Add(wallet->Spent.Connect([self] { self->Play(GameClips::Coins); }));
        sounds->connections_.Add(wallet->Credited.Connect([self] { self->Play(GameClips::Coins); }));
    }
    return sounds;
}

GameSounds::~GameSounds() {
    // Disconnect first, since the handlers point at this object.
    connections_.Clear();
    if (GameObject* voices = voices_.Get()) runtime_.Destroy(*voices);
}

void GameSounds::Play(std::string_view name) {
    AudioClips* clips = AudioClips::Of(runtime_);
    AudioSystem* audio = AudioSystem::Of(runtime_);
    if (!clips || !audio || !clips->Has(name)) return;
    GameObject* voices = voices_.Get();
    if (!voices) {
        voices = &runtime_.PersistentScene().CreateObject("InterfaceSounds");
        voices_ = voices;
    }
    std::vector<AudioSource*> sources;
    voices->GetComponents<AudioSource>(sources);
    AudioSource* idle = nullptr;
    // The last idle source wins. A voice is added only when none is idle, so the pool grows to the
    // largest overlap.
    for (AudioSource* s : sources)
        if (!s->IsPlaying()) idle = s;
    if (!idle) {
        idle = &voices->AddComponent<AudioSource>();
        idle->playOnCreate = false;
        idle->spatialBlend = 0.0f;
        idle->output = &audio->Group("Effects");
    }
    idle->clip = clips->Get(name);
    idle->Play();
}

} // namespace Vordane
