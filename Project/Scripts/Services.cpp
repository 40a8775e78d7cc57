#include "Scripts/Services.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane {

Platform::PrefsStore& Prefs() {
    if (Platform::Runtime* runtime = Platform::Runtime::Current())
        if (auto* prefs = runtime->GetService<Platform::PrefsStore>()) return *prefs;
    static const std::unique_ptr<Platform::PrefsStore> fallback = [] {
        Platform::Log::Error("no settings store installed; values are kept in memory only");
        return Platform::PrefsStore::InMemory();
    }();
    return *fallback;
}

Platform::Input& GameInput() {
    if (Platform::Runtime* runtime = Platform::Runtime::Current())
        if (auto* input = runtime->GetService<Platform::Input>()) return *input;
    static Platform::Input idle; // nothing feeds it: every key up, every axis 0
    return idle;
}

namespace {
CustomMobileInputType controlLayout = CustomMobileInputType::Keyboard;
}

CustomMobileInputType ControlLayout() { return controlLayout; }
void SetControlLayout(CustomMobileInputType layout) { controlLayout = layout; }

} // namespace Vordane
