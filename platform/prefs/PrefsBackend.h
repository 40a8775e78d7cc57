#pragma once
// Where a PrefsStore makes its values durable. Internal to the settings store.
#include "platform/prefs/PrefValue.h"

#include <span>
#include <string>
#include <string_view>

namespace Platform::Detail {

enum class WriteResult {
    Done,
    Busy,   // another program holds the file's write lock: nothing was written, try again later
    Failed, // cannot pass (read-only, no space, damaged, I/O): LastError() says why
};

// One key to write; a null value deletes it.
struct PrefsChange {
    std::string_view key;
    const PrefValue* value = nullptr;
};

// The store gives up on a backend after its first Failed, so a backend never has to recover from one;
// Busy leaves the backend as it was.
class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    // Committed before returning: a process killed right after loses nothing.
    virtual WriteResult Write(std::string_view key, const PrefValue& value) = 0;
    virtual WriteResult Erase(std::string_view key) = 0;
    // All of them in one commit, or none.
    virtual WriteResult WriteAll(std::span<const PrefsChange> changes) = 0;
    // Forces what was written to the disk itself (survives a power cut).
    virtual bool Sync() = 0;

    virtual const std::string& LastError() const = 0;
};

} // namespace Platform::Detail
