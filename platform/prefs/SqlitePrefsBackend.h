#pragma once
// The settings.db backend of PrefsStore. Internal to the settings store.
#include "platform/prefs/PrefValue.h"
#include "platform/prefs/PrefsBackend.h"

#include <filesystem>
#include <memory>

namespace Platform::Detail {

struct SqlitePrefsOpen {
    std::unique_ptr<PrefsBackend> backend; // null: run on memory (the reason has been logged)
    PrefsMap values;                       // what could be loaded, also when backend is null
};

// Opens or creates dataFolder/settings.db. A damaged file or a stray log is set aside and a fresh
// file started; a file that cannot be written is read if possible. Never throws; logs one error line
// for whatever goes wrong.
SqlitePrefsOpen OpenSqlitePrefs(const std::filesystem::path& dataFolder);

// Reads dataFolder/settings.db as it is, changing nothing on disk (another process owns it); what
// cannot be read gives an empty table and a warning.
PrefsMap ReadSqlitePrefs(const std::filesystem::path& dataFolder);

} // namespace Platform::Detail
