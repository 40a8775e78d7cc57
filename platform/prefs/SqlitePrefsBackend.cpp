#include "platform/prefs/SqlitePrefsBackend.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsFileAside.h"
#include "platform/prefs/SqliteHandles.h"
#include "platform/prefs/SqlitePrefsFile.h"

#include <climits>
#include <cmath>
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
            !backend->Prepare("DELETE FROM prefs WHERE key = ?1", backend->erase_)) {
            *problem = backend->lastError_;
            return nullptr;
        }
        return backend;
    }

    // Each statement commits by itself (autocommit): the row is in the log when this returns.
    bool Write(std::string_view key, const PrefValue& value) override {
        sqlite3_stmt* s = upsert_.get();
        if (!BindText(s, 1, key)) return false;
        sqlite3_bind_int(s, 2, static_cast<int>(KindOf(value)));
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // SQLite has no NaN; binding one stores NULL, which loading reads back as NaN.
            if (std::isnan(*f)) sqlite3_bind_null(s, 3);
            else sqlite3_bind_double(s, 3, *f);
        } else if (!BindText(s, 3, std::get<std::string>(value))) {
            return false;
        }
        return Step(s);
    }

    bool Erase(std::string_view key) override { return BindText(erase_.get(), 1, key) && Step(erase_.get()); }

    bool Sync() override {
        // The checkpoint syncs the log before copying it into the database and syncs the database after;
        // TRUNCATE then empties the log. Busy means another connection is reading or checkpointing: as
        // much as possible was still copied and synced, which is all that can be done without waiting.
        const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc == SQLITE_OK || rc == SQLITE_BUSY) return true;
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

    bool Step(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) lastError_ = SqliteErrorText(db_.get(), rc);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    SqliteDb db_; // declared first: closed after the statements are finalized
    SqliteStmt upsert_;
    SqliteStmt erase_;
    std::string lastError_;
};

bool HasNonEmpty(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return !error && size > 0;
}

SqlitePrefsOpen RunOnMemory(const fs::path& file, const std::string& problem, bool mainFileOnly = false) {
    PrefsFileOpen read = ReadPrefsFile(file, mainFileOnly);
    if (read.state == PrefsFileState::Ok) {
        Log::Error("settings: cannot write " + file.string() + " (" + problem + "); loaded " +
                   std::to_string(read.values.size()) + " values from it, changes will not be saved");
        return {nullptr, std::move(read.values)};
    }
    Log::Error("settings: cannot open " + file.string() + " (" + problem + "; reading: " + read.problem +
               "); settings are kept in memory only and will not be saved");
    return {};
}

} // namespace

SqlitePrefsOpen OpenSqlitePrefs(const fs::path& dataFolder) {
    const fs::path file = dataFolder / "settings.db";
    std::error_code error;
    fs::create_directories(dataFolder, error);
    if (error && !fs::is_directory(dataFolder)) {
        Log::Error("settings: cannot create the data folder " + dataFolder.string() + " (" + error.message() +
                   "); settings are kept in memory only and will not be saved");
        return {};
    }

    // Before SQLite sees it: SQLite would replay a foreign log onto our file, or drop a garbage one.
    if (const auto why = StrayWalProblem(file)) {
        const SetAsideResult aside = SetAside(file, "stray", false);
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
        const SetAsideResult aside = SetAside(file, logIsBad ? "stray" : "corrupt", !logIsBad);
        if (!aside.ok) {
            Log::Error("settings: " + file.string() + " is damaged (" + opened.problem + ") and cannot be set aside (" +
                       aside.error + "); settings are kept in memory only and will not be saved");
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
        Log::Error("settings: a fresh " + file.string() + " is damaged too (" + opened.problem +
                   "); settings are kept in memory only and will not be saved");
        return {};
    }
    return RunOnMemory(file, opened.problem);
}

} // namespace Platform::Detail
