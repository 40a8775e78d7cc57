#pragma once
// Telling a stray write-ahead log from the database's own, and moving bad files out of the way
// without deleting them. Internal to the settings store.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Detail {

// Why the non-empty write-ahead log beside `database` cannot be its own (so must not be replayed),
// or nullopt when it may be. Checks what can be checked without SQLite: that the database exists, and
// the log's header, header checksum and page size. A damaged database is left to the caller.
std::optional<std::string> StrayWalProblem(const std::filesystem::path& database);

struct SetAsideResult {
    bool ok = false;
    std::string name;  // new file name of the database (its -wal and -shm have that name + suffix)
    std::string error; // when !ok; files renamed before the failure stay renamed
};

// Renames those of database (when withDatabase), database-wal and database-shm that exist to
// "<database>.<tag>-YYYYmmdd-HHMMSS" (+ "-N" if taken) + "", "-wal", "-shm", never replacing a file.
SetAsideResult SetAside(const std::filesystem::path& database, std::string_view tag, bool withDatabase);

} // namespace Platform::Detail
