// The web list's parse job on another thread: once done reads true, the records it wrote are
// all there (the thread-sanitizer build checks the ordering).
#include <gtest/gtest.h>

#include <thread>

#include "multiplayer/WebRoomsDeserializer.h"

TEST(RoomListsThreaded, DoneIsPublishedAfterTheRecords) {
    for (int round = 0; round < 20; ++round) {
        std::string text = "[";
        for (int i = 0; i < 50; ++i) text += (i ? "," : "") + std::string(R"({"GameId":"r)") + std::to_string(i) + R"("})";
        auto job = std::make_shared<NetworkLobby::WebRoomsDeserializer>(text + "]");
        std::thread worker([job] { job->DoThreadJob(); });
        while (!job->Done()) std::this_thread::yield();
        ASSERT_EQ(job->result.rooms.size(), 50u);
        EXPECT_EQ(job->result.rooms.back()->GameId, "r49");
        EXPECT_TRUE(job->result.error.empty());
        worker.join();
    }
    auto bad = std::make_shared<NetworkLobby::WebRoomsDeserializer>("{");
    std::thread worker([bad] { bad->DoThreadJob(); });
    while (!bad->Done()) std::this_thread::yield();
    EXPECT_EQ(bad->result.error.rfind("failed ", 0), 0u);
    worker.join();
}
