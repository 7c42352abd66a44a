// The stand-in's database at start: one stand-in per data folder, and a file it cannot use
// stops the start and is left exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <sqlite3.h>
#include <string>

#include "devserver/RouterState.h"
#include "engine/AtomicFile.h"
#include "support/TempDir.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/PlayerTables.h"

namespace {

// Each test gets a TempDir of its own. Options and DatabaseFile name the same "devserver" folder
// inside it, so a test can plant bytes where the next start will look for its database. StartError
// then turns one whole start into a string that can be compared.
class StateDatabaseTest : public ::testing::Test {
protected:
    // The sink is set by a free function and so outlives the test object, which is why TearDown
    // puts nullptr back.
    void SetUp() override { devserver::SetLogSink([](const std::string&) {}); }
    void TearDown() override { devserver::SetLogSink(nullptr); }

    devserver::DevServerOptions Options() const {
        devserver::DevServerOptions options;
        options.dataDir = dir.File("devserver");
        return options;
    }
    std::string DatabaseFile() const { return dir.File("devserver/devserver.sqlite"); }
    // The start's error, "" when it started.
    std::string StartError() {
        // The server is a local, so it is destroyed before the caller goes on to read the database
        // file.
        devserver::DevServer server(Options());
        std::string error;
        return server.Start(error) ? "" : error;
    }

    TempDir dir;
};

TEST_F(StateDatabaseTest, ASecondStandInOnTheSameFolderStopsAtOnce) {
    devserver::DevServer first(Options());
    std::string error;
    ASSERT_TRUE(first.Start(error)) << error;
    EXPECT_NE(StartError().find("the data folder is in use by another stand-in"), std::string::npos);
    first.Stop();
    EXPECT_EQ(StartError(), "") << "the folder is free once the first has stopped";
}

TEST_F(StateDatabaseTest, AFileThatIsNotADatabaseOrIsNewerStopsTheStartAndIsLeftAsItWas) {
    std::filesystem::create_directories(dir.File("devserver"));
    std::string newer;
    {
        // A database of a later program: schema version 99.
        sqlite3* db = nullptr;
        // Built beside the data folder, not in it, so its bytes can be planted like those of the
        // other two cases.
        const std::string path = dir.File("newer.sqlite");
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE later (x); PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the file is read, so the bytes compared later are those of a finished
        // database.
        sqlite3_close(db);
        ASSERT_TRUE(engine::AtomicFile::ReadAll(path, newer));
    }
    // The second case starts with the first 15 characters of SQLite's own file header and then
    // goes wrong, so matching text at the front is not enough to be accepted.
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {std::string(4096, '\x5a') + "not a database", "cannot be read"},
        {"SQLite format 3" + std::string(200, '\xff'), "cannot be read"},
        {newer, "newer than this program's"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(engine::AtomicFile::Write(DatabaseFile(), c.bytes));
        const std::string error = StartError();
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        std::string after;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(DatabaseFile(), after));
        // Compared with == inside EXPECT_TRUE so that a failure prints the case's message and not
        // kilobytes of binary.
        EXPECT_TRUE(after == c.bytes) << c.message;
    }
}

TEST_F(StateDatabaseTest, AWriteWhoseBodyThrowsIsRolledBackAndTheNextOneCommits) {
    RouterState state;
    auto& db = state.db;
    // The row for p1 is put before the throw, so there is something to undo, and the exception has
    // to reach the caller of Write.
    EXPECT_THROW(db.Write([&]() -> bool {
        devserver::PutPlayerName(db, "p1", "half");
        throw std::runtime_error("a reply that cannot be written");
    }),
                 std::runtime_error);
    EXPECT_TRUE(db.Write([&] { return devserver::PutPlayerName(db, "p2", "whole"); }));
    // A second connection sees only what was committed, so p1 missing and p2 present here prove
    // the rollback and the commit on the file itself.
    devserver::Database other;
    std::string error;
    ASSERT_TRUE(other.Open(db.path(), error)) << error;
    EXPECT_FALSE(devserver::FindPlayerName(other, "p1"));
    EXPECT_EQ(devserver::FindPlayerName(other, "p2"), "whole");
}

} // namespace
