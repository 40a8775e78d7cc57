/*
 * Builds indexed save keys and stores booleans and colours through the store's integer and float
 * calls. ComposeKey can return no key, so its result must be checked before it is passed to the
 * other helpers.
 */
#include "Saves/SaveKeys.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <charconv>

namespace Vordane {

std::optional<std::string> ComposeKey(std::string_view prefix, int index) {
    if (index < 0) {
        Platform::Log::Error("save keys: negative index " + std::to_string(index) + " for \"" + std::string(prefix) +
                             "\"; nothing is read or written under it");
        return std::nullopt;
    }
    // Ten digits are enough for the largest 32-bit int, so the conversion always fits and its
    // error code is not read.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string key;
    key.reserve(prefix.size() + static_cast<std::size_t>(end - digits));
    key.append(prefix);
    // to_chars writes no terminating zero, so the digits are appended by range.
    key.append(digits, end);
    return key;
}

bool GetBool(const Platform::PrefsStore& store, std::string_view key, bool defaultValue) {
    return store.GetInt(key, defaultValue ? 1 : 0) != 0;
}

void SetBool(Platform::PrefsStore& store, std::string_view key, bool value) { store.SetInt(key, value ? 1 : 0); }

Hsv GetHsv(const Platform::PrefsStore& store, std::string_view hKey, std::string_view sKey, std::string_view vKey,
           Hsv defaultValue) {
    return {store.GetFloat(hKey, defaultValue.h), store.GetFloat(sKey, defaultValue.s),
            store.GetFloat(vKey, defaultValue.v)};
}

void SetHsv(Platform::PrefsStore& store, std::string_view hKey, std::string_view sKey, std::string_view vKey,
            Hsv value) {
    // Components are written as given, with no clamping to 0..1.
    store.SetFloat(hKey, value.h);
    store.SetFloat(sKey, value.s);
    store.SetFloat(vKey, value.v);
}

} // namespace Vordane
