/*
 * Starts the built program headless with a scene name it does not know and a temporary data
 * folder, then checks that it exits with a non-zero status and prints which scene was missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

TEST(SectorTuning, TheSceneOptionRefusesAnUnknownScene) {
    const std::string brimhalt = ChildProcess::BuiltTool("brimhalt");
    ASSERT_FALSE(brimhalt.empty());
    TempDir data;
    ChildProcess game;
    game.withStderr = true;
    ASSERT_TRUE(game.Start({brimhalt, "--headless", "--scene", "NoSuch", "--data", data.path()}));
    EXPECT_NE(game.Wait(120.0), 0);
    bool said = false;
    for (const std::string& line : game.Lines()) said = said || line.find("no scene NoSuch") != std::string::npos;
    EXPECT_TRUE(said);
}

} // namespace
