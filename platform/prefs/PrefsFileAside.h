#pragma once
// Telling a stray write-ahead log from the database's own, and moving bad files out of the way
// without deleting them. Internal to the settings store.
#include <filesystem>
#include <optional>
#include <span>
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

// What SQLite must not open at this path, which exists and is not a regular file (reading a named pipe
// blocks forever, a device never ends): "a named pipe", "a symbolic link to a directory", ... or
// nullopt for a regular file, a missing one or a dangling link (SQLite creates its target).
std::optional<std::string> NotAFileProblem(const std::filesystem::path& path);

// The files beside the database that it owns, by suffix.
inline constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Renames those of database + each suffix ("" for the database itself, "-wal", "-shm", "-journal") that
// exist to "<database>.<tag>-YYYYmmdd-HHMMSS" (+ "-N" if taken) + suffix, never replacing a file.
SetAsideResult SetAside(const std::filesystem::path& database, std::string_view tag,
                        std::span<const std::string_view> suffixes);
inline constexpr std::string_view kDatabaseAndLogs[] = {"", "-wal", "-shm"};
inline constexpr std::string_view kLogs[] = {"-wal", "-shm"};

} // namespace Platform::Detail
