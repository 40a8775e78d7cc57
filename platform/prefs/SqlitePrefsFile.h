#pragma once
// Opening, checking and loading settings.db. Internal to the settings store.
#include "platform/prefs/PrefValue.h"
#include "platform/prefs/SqliteHandles.h"

#include <filesystem>
#include <string>

namespace Platform::Detail {

enum class PrefsFileState {
    Ok,
    Damaged,     // not a database, failed the integrity check, or not our table: to be set aside
    Unavailable, // cannot be opened or written (permissions, locks, I/O): left alone
};

struct PrefsFileOpen {
    PrefsFileState state = PrefsFileState::Unavailable;
    std::string problem; // why it is not Ok, for the log
    SqliteDb db;         // OpenPrefsFile only: open read-write, in its journal mode, table present
    PrefsMap values;     // rows that decoded; bad rows were skipped with an error line each
    bool logUnread = false; // ReadPrefsFile only: read without the non-empty write-ahead log beside it
};

// Opens read-write (creating the file and the table when missing), checks integrity and schema
// before changing anything, then loads every row.
PrefsFileOpen OpenPrefsFile(const std::filesystem::path& file);

// Loads the rows of a file that cannot be opened for writing; changes nothing on disk. Reads the main
// file alone (ignoring its write-ahead log) when asked, or when shared memory cannot be set up (then
// says so in logUnread if the log held anything).
PrefsFileOpen ReadPrefsFile(const std::filesystem::path& file, bool mainFileOnly = false);

// Checks the main file alone, ignoring any write-ahead log beside it. Ok, Damaged or Unavailable.
PrefsFileState CheckMainFileAlone(const std::filesystem::path& file, std::string* problem);

} // namespace Platform::Detail
