#pragma once
// Owning handles for the SQLite C API. Internal to the settings store.
#include <sqlite3.h>

#include <memory>
#include <string>

namespace Platform::Detail {

struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close(db); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

// Statements must be destroyed before the connection they belong to.
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStmt = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// Text of the connection's last error if it is about rc, else SQLite's text for rc.
inline std::string SqliteErrorText(sqlite3* db, int rc) {
    if (db && sqlite3_extended_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

} // namespace Platform::Detail
