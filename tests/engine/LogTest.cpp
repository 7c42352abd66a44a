/*
 * Checks that a log sink receives entries in order, with their type and context name, for as long
 * as its token lives: the two logged inside the block arrive, the one after it does not.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"

TEST(LogTest, SinkSeesEntriesWithContextUntilTokenDropped) {
    std::vector<engine::LogEntry> seen;
    engine::Logger::SetConsoleEnabled(false);
    {
        auto token = engine::Logger::AddSink([&](const engine::LogEntry& e) { seen.push_back(e); });
        engine::Object obj;
        obj.SetName("Car");
        engine::Logger::LogWarning("skid", &obj);
        engine::Logger::Log("plain");
    }
    engine::Logger::Log("after");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, engine::LogType::Warning);
    EXPECT_EQ(seen[0].contextName, "Car");
    // An entry logged without an object carries an empty context name.
    EXPECT_EQ(seen[1].contextName, "");
}
