#include "platform/prefs/SqlitePrefsBackend.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsFileAside.h"
#include "platform/prefs/SqliteHandles.h"
#include "platform/prefs/SqlitePrefsFile.h"

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace Platform::Detail {
namespace {

namespace fs = std::filesystem;

class SqlitePrefsBackend final : public PrefsBackend {
public:
    // Takes a connection from OpenPrefsFile; null with *problem set if its statements cannot be made.
    static std::unique_ptr<SqlitePrefsBackend> Create(SqliteDb db, std::string* problem) {
        std::unique_ptr<SqlitePrefsBackend> backend(new SqlitePrefsBackend(std::move(db)));
        if (!backend->Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", backend->upsert_) ||
            !backend->Prepare("DELETE FROM prefs WHERE key = ?1", backend->erase_) ||
            !backend->Prepare("BEGIN IMMEDIATE", backend->begin_) || !backend->Prepare("COMMIT", backend->commit_) ||
            !backend->Prepare("ROLLBACK", backend->rollback_)) {
            *problem = backend->lastError_;
            return nullptr;
        }
        return backend;
    }

    // Each statement commits by itself (autocommit): the row is in the log when this returns.
    WriteResult Write(std::string_view key, const PrefValue& value) override {
        sqlite3_stmt* s = upsert_.get();
        if (!BindText(s, 1, key)) return WriteResult::Failed;
        sqlite3_bind_int(s, 2, static_cast<int>(KindOf(value)));
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // SQLite has no NaN; binding one stores NULL, which loading reads back as NaN.
            if (std::isnan(*f)) sqlite3_bind_null(s, 3);
            else sqlite3_bind_double(s, 3, *f);
        } else if (!BindText(s, 3, std::get<std::string>(value))) {
            return WriteResult::Failed;
        }
        return Step(s);
    }

    WriteResult Erase(std::string_view key) override {
        return BindText(erase_.get(), 1, key) ? Step(erase_.get()) : WriteResult::Failed;
    }

    // IMMEDIATE takes the write lock up front, so a busy file shows at the start, before any row.
    WriteResult WriteAll(std::span<const PrefsChange> changes) override {
        if (const WriteResult begun = Step(begin_.get()); begun != WriteResult::Done) return begun;
        for (const PrefsChange& change : changes) {
            const WriteResult written = change.value ? Write(change.key, *change.value) : Erase(change.key);
            if (written != WriteResult::Done) {
                const std::string why = lastError_;
                Step(rollback_.get());
                lastError_ = why;
                return written;
            }
        }
        const WriteResult committed = Step(commit_.get());
        if (committed != WriteResult::Done && !sqlite3_get_autocommit(db_.get())) {
            const std::string why = lastError_;
            Step(rollback_.get());
            lastError_ = why;
        }
        return committed;
    }

    bool Sync() override {
        // The checkpoint syncs the log before copying it into the database and syncs the database after;
        // TRUNCATE then empties the log. Busy means another connection is reading or checkpointing: as
        // much as possible was still copied and synced, which is all that can be done without waiting.
        const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc == SQLITE_OK || IsBusy(rc)) return true;
        lastError_ = SqliteErrorText(db_.get(), rc);
        return false;
    }

    const std::string& LastError() const override { return lastError_; }

private:
    explicit SqlitePrefsBackend(SqliteDb db) : db_(std::move(db)) {}

    bool Prepare(const char* sql, SqliteStmt& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        if (rc == SQLITE_OK) return true;
        lastError_ = SqliteErrorText(db_.get(), rc);
        return false;
    }

    // SQLITE_STATIC: the text outlives the step; Step() clears the bindings before returning.
    bool BindText(sqlite3_stmt* s, int index, std::string_view text) {
        if (text.size() > static_cast<std::size_t>(INT_MAX)) {
            lastError_ = "a key or value of " + std::to_string(text.size()) + " bytes";
            sqlite3_clear_bindings(s);
            return false;
        }
        sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return true;
    }

    WriteResult Step(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) lastError_ = SqliteErrorText(db_.get(), rc);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) return WriteResult::Done;
        return IsBusy(rc) ? WriteResult::Busy : WriteResult::Failed;
    }

    // A lock another connection holds longer than the busy wait; it passes once that one commits.
    static bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

    SqliteDb db_; // declared first: closed after the statements are finalized
    SqliteStmt upsert_;
    SqliteStmt erase_;
    SqliteStmt begin_;
    SqliteStmt commit_;
    SqliteStmt rollback_;
    std::string lastError_;
};

bool HasNonEmpty(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return !error && size > 0;
}

constexpr const char* kMemoryOnly = "settings are kept in memory only and will not be saved";

SqlitePrefsOpen RunOnMemory(const fs::path& file, const std::string& problem, bool mainFileOnly = false) {
    PrefsFileOpen read = ReadPrefsFile(file, mainFileOnly);
    if (read.state == PrefsFileState::Ok) {
        Log::Error("settings: cannot write " + file.string() + " (" + problem + "); loaded " +
                   std::to_string(read.values.size()) + " values from it" +
                   (read.logUnread ? " without its write-ahead log, which cannot be read here, so the latest changes "
                                     "are missing"
                                   : "") +
                   "; changes will not be saved");
        return {nullptr, std::move(read.values)};
    }
    Log::Error("settings: cannot open " + file.string() + " (" + problem + "; reading: " + read.problem + "); " +
               kMemoryOnly);
    return {};
}

// Why SQLite cannot open this file by its name, or nullopt. Its unix layer keeps full path names of
// the database and of its journal (8 bytes longer) within a fixed buffer, and says only "unable to open".
std::optional<std::string> PathTooLong(const fs::path& file) {
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    const std::size_t length = (error ? file : absolute).string().size();
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::size_t limit = vfs && vfs->mxPathname > 8 ? std::size_t(vfs->mxPathname) - 8 : 0;
    if (!vfs || length <= limit) return std::nullopt;
    return "its path is " + std::to_string(length) + " bytes long, SQLite opens at most " + std::to_string(limit) +
           ": choose a shorter data folder";
}

// Anything but a regular file where the database or its logs belong is moved out of the way before
// SQLite opens them: reading a named pipe would block forever and a device never ends.
// False (with the reason logged) if something cannot be moved.
bool SetAsideOddFiles(const fs::path& file) {
    if (const auto why = NotAFileProblem(file)) {
        const SetAsideResult aside = SetAside(file, "corrupt", kDatabaseAndLogs);
        if (!aside.ok) {
            Log::Error("settings: " + file.string() + " is " + *why + " and cannot be set aside (" + aside.error +
                       "); " + kMemoryOnly);
            return false;
        }
        Log::Error("settings: " + file.string() + " is " + *why + ", not a settings file; set aside as " + aside.name +
                   ", starting with fresh settings");
    }
    for (const std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = file.string() + std::string(suffix);
        const auto why = NotAFileProblem(companion);
        if (!why) continue;
        const std::string_view only[] = {suffix};
        const SetAsideResult aside = SetAside(file, "stray", only);
        if (!aside.ok) {
            Log::Error("settings: " + companion.string() + " is " + *why + " and cannot be set aside (" + aside.error +
                       "); " + kMemoryOnly);
            return false;
        }
        Log::Error("settings: " + companion.string() + " is " + *why + "; set aside as " + aside.name +
                   std::string(suffix));
    }
    return true;
}

} // namespace

SqlitePrefsOpen OpenSqlitePrefs(const fs::path& dataFolder) {
    const fs::path file = dataFolder / "settings.db";
    if (const auto why = PathTooLong(file)) {
        Log::Error("settings: cannot open " + file.string() + " (" + *why + "); " + kMemoryOnly);
        return {};
    }
    std::error_code error;
    fs::create_directories(dataFolder, error);
    if (error && !fs::is_directory(dataFolder)) {
        Log::Error("settings: cannot create the data folder " + dataFolder.string() + " (" + error.message() + "); " +
                   kMemoryOnly);
        return {};
    }
    if (!SetAsideOddFiles(file)) return {};

    // Before SQLite sees it: SQLite would replay a foreign log onto our file, or drop a garbage one.
    if (const auto why = StrayWalProblem(file)) {
        const SetAsideResult aside = SetAside(file, "stray", kLogs);
        if (!aside.ok) {
            return RunOnMemory(file, "its write-ahead log is " + *why + " and cannot be set aside: " + aside.error,
                               true);
        }
        Log::Error("settings: the write-ahead log beside " + file.string() + " is " + *why + "; set aside as " +
                   aside.name + "-wal");
    }

    PrefsFileOpen opened = OpenPrefsFile(file);
    if (opened.state == PrefsFileState::Damaged) {
        opened.db.reset();
        // If the main file is sound by itself, the log is what breaks it: keep the database.
        const bool logIsBad =
            HasNonEmpty(file.string() + "-wal") && CheckMainFileAlone(file, nullptr) == PrefsFileState::Ok;
        const SetAsideResult aside =
            logIsBad ? SetAside(file, "stray", kLogs) : SetAside(file, "corrupt", kDatabaseAndLogs);
        if (!aside.ok) {
            Log::Error("settings: " + file.string() + " is damaged (" + opened.problem + ") and cannot be set aside (" +
                       aside.error + "); " + kMemoryOnly);
            return {};
        }
        if (logIsBad) {
            Log::Error("settings: the write-ahead log beside " + file.string() + " does not fit it (" + opened.problem +
                       "); set aside as " + aside.name + "-wal");
        } else {
            Log::Error("settings: " + file.string() + " is damaged (" + opened.problem + "); set aside as " +
                       aside.name + ", starting with fresh settings");
        }
        opened = OpenPrefsFile(file);
    }

    if (opened.state == PrefsFileState::Ok) {
        std::string problem;
        if (auto backend = SqlitePrefsBackend::Create(std::move(opened.db), &problem)) {
            Log::Info("settings: " + std::to_string(opened.values.size()) + " values loaded from " + file.string());
            return {std::move(backend), std::move(opened.values)};
        }
        Log::Error("settings: cannot write " + file.string() + " (" + problem + "); loaded " +
                   std::to_string(opened.values.size()) + " values from it, changes will not be saved");
        return {nullptr, std::move(opened.values)};
    }
    if (opened.state == PrefsFileState::Damaged) {
        Log::Error("settings: a fresh " + file.string() + " is damaged too (" + opened.problem + "); " + kMemoryOnly);
        return {};
    }
    return RunOnMemory(file, opened.problem);
}

PrefsMap ReadSqlitePrefs(const fs::path& dataFolder) {
    const fs::path file = dataFolder / "settings.db";
    std::error_code error;
    if (!fs::exists(file, error)) return {};
    if (PathTooLong(file) || NotAFileProblem(file)) {
        Log::Warning("settings: " + file.string() + " cannot be read; starting with no saved settings");
        return {};
    }
    // The log may be the owner's work in progress; a log that is not a file is not read at all.
    bool oddLog = false;
    for (const std::string_view suffix : kCompanionSuffixes)
        oddLog |= NotAFileProblem(file.string() + std::string(suffix)).has_value();
    PrefsFileOpen read = ReadPrefsFile(file, oddLog || StrayWalProblem(file).has_value());
    if (read.state != PrefsFileState::Ok) {
        Log::Warning("settings: cannot read " + file.string() + " (" + read.problem +
                     "); starting with no saved settings");
        return {};
    }
    Log::Info("settings: " + std::to_string(read.values.size()) + " values read from " + file.string() +
              ", changes will not be saved");
    return std::move(read.values);
}

} // namespace Platform::Detail
