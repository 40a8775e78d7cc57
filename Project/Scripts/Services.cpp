/*
 * Gives components the settings store, the input and a few run-wide choices from the runtime they
 * belong to. An installed service is preferred; otherwise a stand-by object kept in the runtime's
 * state is returned, so callers always get a usable reference. The layout, keyboard and traffic
 * choices live in one state struct, and are not saved here.
 */
#include "Scripts/Services.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"

namespace Vordane {
namespace {

struct MissingStore {
    std::unique_ptr<Platform::PrefsStore> scratch;
};

struct IdleInput {
    Platform::Input input; // nothing feeds it: every key up, every axis 0
};

struct ControlLayoutSetting {
    CustomMobileInputType layout = CustomMobileInputType::Keyboard;
    bool classicKeyboard = false;
    float trafficLevel = 1.0f;
};

} // namespace

Platform::PrefsStore& Prefs(const Platform::Runtime& runtime) {
    if (auto* prefs = runtime.GetService<Platform::PrefsStore>()) return *prefs;
    // Kept per runtime so no value leaks from one run (or test) into the next.
    std::unique_ptr<Platform::PrefsStore>& scratch = runtime.State<MissingStore>().scratch;
    // Empty only on a runtime's first call, so the error is logged once and later calls see the
    // values set earlier in the run.
    if (!scratch) {
        Platform::Log::Error("no settings store is installed: nothing set now will be saved");
        scratch = Platform::PrefsStore::InMemory();
    }
    return *scratch;
}

Platform::Input& GameInput(const Platform::Runtime& runtime) {
    if (auto* input = runtime.GetService<Platform::Input>()) return *input;
    // The same object is returned on each call, so a reference to it can be kept as long as the
    // runtime's state lasts.
    return runtime.State<IdleInput>().input;
}

CustomMobileInputType ControlLayout(const Platform::Runtime& runtime) {
    return runtime.State<ControlLayoutSetting>().layout;
}

void SetControlLayout(Platform::Runtime& runtime, CustomMobileInputType layout) {
    runtime.State<ControlLayoutSetting>().layout = layout;
}

bool ClassicKeyboard(const Platform::Runtime& runtime) { return runtime.State<ControlLayoutSetting>().classicKeyboard; }

void SetClassicKeyboard(Platform::Runtime& runtime, bool classic) {
    runtime.State<ControlLayoutSetting>().classicKeyboard = classic;
}

float TrafficLevel(const Platform::Runtime& runtime) { return runtime.State<ControlLayoutSetting>().trafficLevel; }

void SetTrafficLevel(Platform::Runtime& runtime, float level) {
    // Written as a negated range so that NaN, which fails both comparisons, is caught as well. A
    // value outside is replaced, not clamped: 2.5 becomes 1, not 2.
    if (!(level >= 0.0f && level <= 2.0f)) {
        Platform::Log::Warning("traffic level " + std::to_string(level) + " is outside 0..2; using 1");
        level = 1.0f;
    }
    runtime.State<ControlLayoutSetting>().trafficLevel = level;
}

} // namespace Vordane
