#pragma once
// Where a PrefsStore makes its values durable. Internal to the settings store.
#include "platform/prefs/PrefValue.h"

#include <string>
#include <string_view>

namespace Platform::Detail {

// Every call either succeeds or returns false with LastError() set; the store gives up on a backend
// after its first failure, so a backend never has to recover from one.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // Committed before returning: a process killed right after loses nothing.
    virtual bool Write(std::string_view key, const PrefValue& value) = 0;
    virtual bool Erase(std::string_view key) = 0;
    // Forces what was written to the disk itself (survives a power cut).
    virtual bool Sync() = 0;

    virtual const std::string& LastError() const = 0;
};

} // namespace Platform::Detail
