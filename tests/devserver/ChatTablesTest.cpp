// The chat stand-in's channel history in its database.
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "tools/devserver/ChatTables.h"
#include "tools/devserver/Database.h"

// Fills one channel past its limit and another with a single line, closes the database by leaving
// the inner scope, then opens the same file again and reads both channels back. The first Database
// object is gone by then, so the rows have to come from disk.
TEST(ChatTables, EachChannelKeepsItsLastHundredAcrossARestart) {
    TempDir dir;
    const std::string path = dir.File("devserver.sqlite");
    {
        devserver::Database db;
        std::string error;
        ASSERT_TRUE(db.Open(path, error)) << error;
        for (int i = 0; i < 105; ++i)
            ASSERT_TRUE(db.Write([&] { return devserver::AddChatLine(db, {"Global", 1, "p" + std::to_string(i), "u1", i}); }));
        ASSERT_TRUE(db.Write([&] { return devserver::AddChatLine(db, {"FR", 5, "q", "u2", 7}); }));
        // A publish whose write fails leaves nothing behind.
        EXPECT_FALSE(db.Write([&] { return devserver::AddChatLine(db, {"FR", 1, "lost", "u2", 8}) && false; }));
    }
    devserver::Database db;
    std::string error;
    ASSERT_TRUE(db.Open(path, error)) << error;
    std::vector<devserver::ChatLineRow> global, fr, none;
    ASSERT_TRUE(db.Read([&] {
        global = devserver::ChatHistory(db, "Global");
        fr = devserver::ChatHistory(db, "FR");
        // The quotes in this name would change a query pasted together from text; taken as a plain
        // value it matches no channel.
        none = devserver::ChatHistory(db, "x' OR '1'='1");
        return true;
    }));
    ASSERT_EQ(global.size(), 100u);
    // Lines p0 to p104 make 105, so the five oldest are dropped and the history runs from p5,
    // oldest first.
    EXPECT_EQ(global.front().payload, "p5");
    EXPECT_EQ(global.back().payload, "p104");
    EXPECT_EQ(global.back().time, 104);
    ASSERT_EQ(fr.size(), 1u);
    EXPECT_EQ(fr[0].code, 5);
    EXPECT_EQ(fr[0].sender, "u2");
    EXPECT_TRUE(none.empty());
}
