#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "engine/PlayerPrefs.h"
#include "support/TempDir.h"

using engine::PlayerPrefs;

// Writers on several threads (as the journal writer and the main thread do), each saving
// as it goes; the file ends with every thread's last values.
TEST(PlayerPrefsThreadedTest, ConcurrentWritersReadersAndSavesKeepEveryValue) {
    TempDir dir;
    LogCapture log;
    PlayerPrefs::SetInt("shared", 0);
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            std::string key = "thread";
            key += std::to_string(t);
            for (int i = 1; i <= kRounds; ++i) {
                PlayerPrefs::SetInt(key, i);
                PlayerPrefs::SetString(key + "s", std::to_string(i));
                EXPECT_EQ(PlayerPrefs::GetInt(key), i);
                (void)PlayerPrefs::GetInt("shared");
                if (i % 10 == 0) {
                    EXPECT_TRUE(PlayerPrefs::Save());
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ResetForTests();
    for (int t = 0; t < kThreads; ++t) {
        std::string key = "thread";
        key += std::to_string(t);
        EXPECT_EQ(PlayerPrefs::GetInt(key), kRounds);
        EXPECT_EQ(PlayerPrefs::GetString(key + "s"), std::to_string(kRounds));
    }
    EXPECT_EQ(log.Total(), 0);
}

// Threads racing for the first load of a corrupted file report it once between them.
TEST(PlayerPrefsThreadedTest, RacingFirstLoadsReportACorruptedFileOnce) {
    TempDir dir;
    {
        std::FILE* f = std::fopen(PlayerPrefs::FilePath().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("{not json", f);
        std::fclose(f);
    }
    LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back([] { EXPECT_FALSE(PlayerPrefs::HasKey("x")); });
    for (auto& th : threads) th.join();
    EXPECT_EQ(log.Errors(), 1);
}
