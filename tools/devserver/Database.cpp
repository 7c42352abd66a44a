/*
 * Wraps one SQLite connection with a cache of prepared statements and transactions that can nest.
 * Open checks that the file can be read and that its schema is not too new, sets up the connection
 * and applies the missing migrations. Prepare hands out Query objects that borrow cached
 * statements and reset them when they end. Failures in a Query or in Exec set the shared failed_
 * mark, which the outermost Write or Read checks before it commits.
 */
#include "tools/devserver/Database.h"

#include <sqlite3.h>

#include "tools/devserver/DevLog.h"
#include "tools/devserver/Schema.h"

namespace devserver {

namespace {
// How long a statement waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 5000;
}

// ---- Query

Query::Query(Database& db, sqlite3_stmt* statement) : db_(&db), statement_(statement), ok_(statement != nullptr) {}

Query::Query(Query&& other) noexcept : db_(other.db_), statement_(other.statement_), ok_(other.ok_) {
    // Only one Query may reset the statement, so the source gives it up.
    other.statement_ = nullptr;
}

// Resets but does not finalize, since the cache owns the statement. The reset ends an unfinished
// SELECT and lets the next Query start from the first row. It must happen before Close finalizes
// the statement.
Query::~Query() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query& Query::Reset() {
    if (statement_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    return *this;
}

Query& Query::Bind(int index, std::string_view text) {
    // Bound with its length: NUL bytes are kept; SQLITE_TRANSIENT copies the bytes.
    if (statement_ && ok_ &&
        sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        ok_ = false;
        db_->Failed("cannot bind a value");
    }
    return *this;
}

Query& Query::Bind(int index, long long value) {
    if (statement_ && ok_ && sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        ok_ = false;
        db_->Failed("cannot bind a value");
    }
    return *this;
}

// False means either the end of the rows or an error; Run tells them apart through ok_. After a
// failed Bind the statement is not run at all, so it cannot execute with a value missing.
bool Query::Step() {
    if (!statement_ || !ok_) {
        if (!statement_) db_->Failed("no statement");
        return false;
    }
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        ok_ = false;
        db_->Failed(sqlite3_errmsg(db_->db_));
    }
    return false;
}

// Success means no error, not that a row was changed.
bool Query::Run() {
    while (Step()) {
    }
    return ok_;
}

// Call it only after Step returned true. NULL and empty values both come back as an empty string;
// IsNull tells them apart.
std::string Query::Text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

long long Query::Int(int column) const { return sqlite3_column_int64(statement_, column); }

bool Query::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

int Query::Changes() const { return sqlite3_changes(db_->db_); }

// ---- Database

Database::Database() = default;

Database::~Database() { Close(); }

void Database::Close() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    depth_ = 0;
}

// The mark stays until the outermost transaction ends, so an error the body overlooked still
// prevents the commit.
void Database::Failed(const std::string& what) {
    failed_ = true;
    Log("database " + path_ + ": " + what);
}

bool Database::Open(const std::string& path, std::string& error) {
    Close();
    path_ = path;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // SQLite usually leaves a handle even when opening fails; it supplies the message and must
        // still be closed.
        error = "cannot open the database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        Close();
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // Reading the version reads the header: a file that is not a database stops here,
    // before anything is written to it.
    sqlite3_stmt* probe = nullptr;
    // Stays -1 when the version cannot be read; a new, empty file gives 0.
    int version = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &probe, nullptr) == SQLITE_OK && sqlite3_step(probe) == SQLITE_ROW)
        version = sqlite3_column_int(probe, 0);
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_finalize(probe);
    if (version < 0) {
        error = "the database " + path + " cannot be read (" + why + "); it is left as it is";
        Close();
        return false;
    }
    if (version > LatestSchemaVersion()) {
        error = "the database " + path + " has schema version " + std::to_string(version) + ", newer than this program's " +
                std::to_string(LatestSchemaVersion()) + "; it is left as it is";
        Close();
        return false;
    }
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr) == SQLITE_OK && sqlite3_step(mode) == SQLITE_ROW)
        journal = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
    sqlite3_finalize(mode);
    if (journal != "wal" || !Exec("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL")) {
        error = "cannot set up the database " + path + ": " + sqlite3_errmsg(db_);
        Close();
        return false;
    }
    if (!Migrate(error)) {
        Close();
        return false;
    }
    return true;
}

// The version is the number of migrations applied. With 4 migrations and a file at version 2,
// indexes 2 and 3 run and set versions 3 and 4. Each script commits together with its number, so a
// failure leaves the file at the last finished version.
bool Database::Migrate(std::string& error) {
    const auto& migrations = SchemaMigrations();
    for (int version = SchemaVersion(); version < static_cast<int>(migrations.size()); ++version) {
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(version + 1);
        const bool done = Write([&] { return Exec(migrations[static_cast<std::size_t>(version)]) && Exec(setVersion.c_str()); });
        if (!done) {
            error = "cannot bring the database " + path_ + " to schema version " + std::to_string(version + 1);
            return false;
        }
        Log("database " + path_ + " is at schema version " + std::to_string(version + 1));
    }
    return true;
}

int Database::SchemaVersion() {
    auto q = Prepare("PRAGMA user_version");
    return q.Step() ? static_cast<int>(q.Int(0)) : -1;
}

int Database::LatestSchemaVersion() { return static_cast<int>(SchemaMigrations().size()); }

bool Database::Exec(const char* sql) {
    if (!db_) return false;
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    Failed(message ? message : sqlite3_errmsg(db_));
    sqlite3_free(message);
    return false;
}

// Compiles a statement on first use and lends the same one afterwards. Two Query objects for the
// same SQL must not be in use at once, as they would share position and bindings.
Query Database::Prepare(const char* sql) {
    if (!db_) {
        Failed("the database is not open");
        return Query(*this, nullptr);
    }
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            Failed(sqlite3_errmsg(db_));
            return Query(*this, nullptr);
        }
        it = statements_.emplace(sql, statement).first;
    }
    return Query(*this, it->second);
}

bool Database::Run(const std::function<bool()>& body) {
    ++depth_;
    try {
        const bool ok = body();
        --depth_;
        return ok;
    } catch (...) {
        // A throwing body (a reply that cannot be written) leaves no transaction open.
        --depth_;
        Exec("ROLLBACK");
        failed_ = false;
        throw;
    }
}

// A nested call joins the outer transaction; if it fails, the whole outer Write rolls back, even
// when the outer body returns true.
bool Database::Write(const std::function<bool()>& body) {
    if (!db_) return false;
    if (depth_ > 0) {
        const bool ok = body();
        if (!ok) failed_ = true;
        return ok && !failed_;
    }
    // Takes the write lock at once, so waiting for another writer happens before the body runs.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    failed_ = false;
    bool ok = Run(body);
    ok = ok && !failed_ && Exec("COMMIT");
    // After some errors SQLite has already rolled back by itself, and another ROLLBACK would fail.
    if (!ok && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    failed_ = false;
    return ok;
}

// Gives the body's queries one consistent view. Unlike in Write, a nested body that returns false
// does not mark the outer transaction as failed.
bool Database::Read(const std::function<bool()>& body) {
    if (!db_) return false;
    if (depth_ > 0) return body() && !failed_;
    if (!Exec("BEGIN")) return false;
    failed_ = false;
    bool ok = Run(body);
    ok = ok && !failed_;
    Exec(ok ? "COMMIT" : "ROLLBACK");
    failed_ = false;
    return ok;
}

} // namespace devserver
