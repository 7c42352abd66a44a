#pragma once
// The stand-in's database: one SQLite file in its data folder, opened by one owner per thread
// (a connection is never shared between threads). WAL journal, foreign keys on, synchronous
// FULL, a busy timeout; the schema version in user_version, numbered migrations applied at
// open, each in its own transaction. Every statement is prepared from the program's own SQL
// text with request values bound as parameters.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

class Database;

// A prepared statement of a connection, reset when it goes. Parameters count from 1,
// columns from 0. A failed step is logged and fails the transaction it runs in.
class Query {
public:
    Query(Database& db, sqlite3_stmt* statement);
    ~Query();
    Query(Query&& other) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query& operator=(Query&&) = delete;

    Query& Bind(int index, std::string_view text);
    Query& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Query& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Query& Bind(int index, long long value);
    Query& Bind(int index, int value) { return Bind(index, static_cast<long long>(value)); }
    Query& Bind(int index, bool value) { return Bind(index, value ? 1LL : 0LL); }
    // Binds every parameter in order, after a reset, so a statement can run again.
    template <class... Args>
    Query& With(const Args&... args) {
        Reset();
        int index = 0;
        (Bind(++index, args), ...);
        return *this;
    }

    Query& Reset();
    // True while a row is there; false when done or failed (see ok()).
    bool Step();
    // Steps to the end; false when a step failed.
    bool Run();
    bool ok() const { return ok_; }
    std::string Text(int column) const;
    long long Int(int column) const;
    bool IsNull(int column) const;
    // Rows changed by the last Run.
    int Changes() const;

private:
    Database* db_;
    sqlite3_stmt* statement_;
    bool ok_ = true;
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens or creates the file. False with the reason when the file is not a database, its
    // schema is newer than this program's, or a migration fails; the file is then left as
    // it was found (a failed migration rolls back).
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // Runs body inside BEGIN IMMEDIATE … COMMIT: false (rolled back) when body returns false,
    // a statement failed or the commit did. Inside another Write it joins that transaction.
    bool Write(const std::function<bool()>& body);
    // Runs body in one read transaction, so every query sees the same state.
    bool Read(const std::function<bool()>& body);

    // Whether a statement of the current transaction failed (it will roll back).
    bool Failing() const { return failed_; }

    // A statement of the program's own SQL text, prepared once per connection. A statement
    // is not used twice at once.
    Query Prepare(const char* sql);
    // Runs fixed SQL without parameters (several statements allowed).
    bool Exec(const char* sql);

    int SchemaVersion();
    static int LatestSchemaVersion();
    static const char* FileName() { return "devserver.sqlite"; }

private:
    friend class Query;
    void Failed(const std::string& what);
    // body inside the open transaction; one that throws is rolled back and the throw goes on.
    bool Run(const std::function<bool()>& body);
    bool Migrate(std::string& error);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    int depth_ = 0;          // open Write/Read scopes
    bool failed_ = false;    // a statement of the current transaction failed
};

} // namespace devserver
