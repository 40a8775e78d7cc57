#include "platform/prefs/SqlitePrefsFile.h"

#include "platform/core/Log.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Detail {
namespace {

namespace fs = std::filesystem;

// Long enough to wait out another copy of the game committing, short enough not to freeze a frame badly.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

struct Failure {
    PrefsFileState state;
    std::string problem;
};
using Outcome = std::optional<Failure>; // nullopt on success

PrefsFileState StateFor(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? PrefsFileState::Damaged
                                                                 : PrefsFileState::Unavailable;
}

Failure FailureFor(sqlite3* db, int rc, std::string_view during) {
    return {StateFor(rc), std::string(during) + ": " + SqliteErrorText(db, rc)};
}

Outcome Prepare(sqlite3* db, const char* sql, SqliteStmt& out, std::string_view during) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) return FailureFor(db, rc, during);
    return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs a fixed statement to the end; *firstText receives column 0 of its first row.
Outcome Run(sqlite3* db, const char* sql, std::string_view during, std::string* firstText = nullptr) {
    SqliteStmt statement;
    if (auto failure = Prepare(db, sql, statement, during)) return failure;
    bool first = true;
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) return FailureFor(db, rc, during);
        if (first && firstText) *firstText = ColumnText(statement.get(), 0);
        first = false;
    }
}

Outcome CheckIntegrity(sqlite3* db) {
    std::string result;
    if (auto failure = Run(db, "PRAGMA quick_check(1)", "integrity check", &result)) return failure;
    if (result != "ok") return Failure{PrefsFileState::Damaged, "integrity check: " + result};
    return std::nullopt;
}

// *empty is set for a file without any table yet (new, or zero bytes long).
Outcome CheckSchema(sqlite3* db, bool* empty) {
    SqliteStmt objects;
    if (auto failure = Prepare(db, "SELECT name, type FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                               objects, "reading the schema"))
        return failure;
    int count = 0;
    bool hasTable = false;
    for (int rc; (rc = sqlite3_step(objects.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return FailureFor(db, rc, "reading the schema");
        ++count;
        hasTable |= ColumnText(objects.get(), 0) == "prefs" && ColumnText(objects.get(), 1) == "table";
    }
    *empty = count == 0;
    if (*empty) return std::nullopt;
    if (!hasTable) return Failure{PrefsFileState::Damaged, "it holds other tables but no settings table"};

    // Only names and the key matter: column types are affinities and do not change what is read back.
    SqliteStmt columns;
    if (auto failure = Prepare(db, "PRAGMA table_info(prefs)", columns, "reading the schema")) return failure;
    std::vector<std::pair<std::string, int>> found; // name, position in the primary key
    for (int rc; (rc = sqlite3_step(columns.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return FailureFor(db, rc, "reading the schema");
        found.emplace_back(ColumnText(columns.get(), 1), sqlite3_column_int(columns.get(), 5));
    }
    const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"kind", 0}, {"value", 0}};
    if (found != expected) {
        return Failure{PrefsFileState::Damaged, "its settings table has other columns than (key, kind, value)"};
    }
    return std::nullopt;
}

const char* TypeName(int sqliteType) {
    switch (sqliteType) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
    }
}

// Why the row cannot be a value of this store, or nullopt with *out set.
std::optional<std::string> DecodeValue(sqlite3_stmt* row, PrefValue* out) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return "its kind is not a number";
    const std::int64_t kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);
    const auto mismatch = [&](const char* kindName) {
        return std::string(kindName) + " row holding " + TypeName(type);
    };
    switch (kind) {
    case static_cast<int>(PrefKind::Int): {
        if (type != SQLITE_INTEGER) return mismatch("an int");
        const std::int64_t value = sqlite3_column_int64(row, 2);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            return "integer " + std::to_string(value) + " is outside the 32-bit range";
        }
        *out = static_cast<std::int32_t>(value);
        return std::nullopt;
    }
    case static_cast<int>(PrefKind::Float): {
        // SQLite stores a NaN as NULL, so that is how a NaN comes back.
        if (type == SQLITE_NULL) {
            *out = std::numeric_limits<float>::quiet_NaN();
            return std::nullopt;
        }
        if (type != SQLITE_FLOAT) return mismatch("a float");
        const double value = sqlite3_column_double(row, 2);
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, value).ptr;
            return "real " + std::string(text, end) + " is outside the float range";
        }
        *out = static_cast<float>(value);
        return std::nullopt;
    }
    case static_cast<int>(PrefKind::String):
        if (type != SQLITE_TEXT) return mismatch("a string");
        *out = ColumnText(row, 2);
        return std::nullopt;
    default: return "unknown kind " + std::to_string(kind);
    }
}

Outcome LoadRows(sqlite3* db, PrefsMap& values) {
    SqliteStmt rows;
    if (auto failure = Prepare(db, "SELECT key, kind, value FROM prefs", rows, "loading")) return failure;
    for (int rc; (rc = sqlite3_step(rows.get())) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) return FailureFor(db, rc, "loading");
        // Types first: reading a column as text converts it in place.
        const bool textKey = sqlite3_column_type(rows.get(), 0) == SQLITE_TEXT;
        PrefValue value;
        const std::optional<std::string> skip = textKey ? DecodeValue(rows.get(), &value) : "its key is not text";
        std::string key = ColumnText(rows.get(), 0);
        if (skip) {
            Log::Error("settings: skipped the saved value \"" + key + "\": " + *skip);
            continue;
        }
        values.insert_or_assign(std::move(key), std::move(value));
    }
    return std::nullopt;
}

PrefsFileOpen Failed(PrefsFileOpen& result, Failure failure) {
    // Closing the last connection would checkpoint the log into the file (and delete the log): a file
    // about to be set aside must stay as it was found.
    if (result.db) sqlite3_db_config(result.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    result.state = failure.state;
    result.problem = std::move(failure.problem);
    result.values.clear();
    result.db.reset();
    return std::move(result);
}

std::string FileUri(const fs::path& file, std::string_view query) {
    std::error_code error;
    fs::path absolute = fs::absolute(file, error);
    if (error) absolute = file;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : absolute.string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '.' || byte == '_' ||
                           byte == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0xf];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// query "mode=ro" reads through the write-ahead log; "immutable=1" reads the main file alone.
PrefsFileOpen ReadOnly(const fs::path& file, std::string_view query, bool load) {
    PrefsFileOpen result;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    result.db.reset(raw);
    if (rc != SQLITE_OK) return Failed(result, FailureFor(raw, rc, "opening read-only"));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    bool empty = false;
    if (auto failure = CheckIntegrity(raw)) return Failed(result, *failure);
    if (auto failure = CheckSchema(raw, &empty)) return Failed(result, *failure);
    if (load && !empty) {
        if (auto failure = LoadRows(raw, result.values)) return Failed(result, *failure);
    }
    result.db.reset();
    result.state = PrefsFileState::Ok;
    return result;
}

} // namespace

PrefsFileOpen OpenPrefsFile(const fs::path& file) {
    PrefsFileOpen result;
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    result.db.reset(raw);
    if (rc != SQLITE_OK) return Failed(result, FailureFor(raw, rc, "opening"));
    sqlite3* db = raw;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Failed(result, {PrefsFileState::Unavailable, "the file is read-only"});
    }

    // Checked before anything is changed, so a damaged file is set aside as it was found.
    bool empty = false;
    if (auto failure = CheckIntegrity(db)) return Failed(result, *failure);
    if (auto failure = CheckSchema(db, &empty)) return Failed(result, *failure);

    // In WAL mode a commit is an append to the log: it survives a killed process without an fsync.
    // synchronous=NORMAL syncs at checkpoints only, so a power cut may lose the latest commits but
    // cannot corrupt the file. A rollback journal needs FULL for the same guarantee.
    std::string mode;
    if (auto failure = Run(db, "PRAGMA journal_mode=WAL", "setting the journal mode", &mode)) {
        return Failed(result, *failure);
    }
    const bool wal = mode == "wal";
    if (!wal) Log::Warning("settings: no write-ahead log here (journal mode " + mode + "); saving will be slower");
    if (auto failure = Run(db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", "setting durability")) {
        return Failed(result, *failure);
    }
    if (empty) {
        if (auto failure = Run(db, kCreateTable, "creating the settings table")) return Failed(result, *failure);
    } else if (auto failure = LoadRows(db, result.values)) {
        return Failed(result, *failure);
    }
    result.state = PrefsFileState::Ok;
    return result;
}

PrefsFileOpen ReadPrefsFile(const fs::path& file, bool mainFileOnly) {
    std::error_code error;
    if (!fs::exists(file, error)) return {PrefsFileState::Unavailable, "there is no settings file", {}, {}};
    if (mainFileOnly) return ReadOnly(file, "immutable=1", true);
    // Without a writable folder SQLite cannot set up the shared memory of a WAL file, and then only the
    // main file can be read: values committed since the last checkpoint are missed, which beats none.
    PrefsFileOpen result = ReadOnly(file, "mode=ro", true);
    if (result.state != PrefsFileState::Unavailable) return result;
    PrefsFileOpen mainOnly = ReadOnly(file, "immutable=1", true);
    if (mainOnly.state == PrefsFileState::Unavailable) mainOnly.problem = result.problem + "; " + mainOnly.problem;
    const auto logSize = fs::file_size(file.string() + "-wal", error);
    mainOnly.logUnread = !error && logSize > 0;
    return mainOnly;
}

PrefsFileState CheckMainFileAlone(const fs::path& file, std::string* problem) {
    PrefsFileOpen result = ReadOnly(file, "immutable=1", false);
    if (problem) *problem = result.problem;
    return result.state;
}

} // namespace Platform::Detail
