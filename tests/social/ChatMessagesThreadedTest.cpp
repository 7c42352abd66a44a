/*
 * Builds a thousand chat lines, passes each one serialized to chatpayload::Receive and keeps the
 * returned line objects. The test thread then polls them until each has been copied or the
 * deadline passes. At the end each copy must carry the sender and number its line was built with.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/Debug.h"
#include "social/ChatMessages.h"
#include "support/EngineFixture.h"

class ChatMessagesThreadedTest : public EngineFixture {};

namespace {

struct Copy {
    std::string sender, text;
};

} // namespace

// Batches decoded on the worker while the main thread copies each line once it reads it
// decoded, under the line's job lock, as the chat view does.
TEST_F(ChatMessagesThreadedTest, BatchesDecodeOnTheWorkerWhileTheViewCopiesThem) {
    constexpr int kBatches = 50, kLines = 20;
    std::vector<std::shared_ptr<MessageClass>> lines;
    for (int b = 0; b < kBatches; ++b) {
        for (int i = 0; i < kLines; ++i) {
            ChatMessage sent;
            sent.SenderId = "u" + std::to_string(b);
            sent.Message = "line " + std::to_string(b * kLines + i);
            lines.push_back(chatpayload::Receive(i % 2 ? 1 : 5, sent.Serialize()));
        }
    }
    std::vector<Copy> copies(lines.size());
    std::vector<bool> copied(lines.size(), false);
    std::size_t left = lines.size();
    // The deadline turns a stalled worker into a failed assertion on left instead of an endless
    // loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (left > 0 && std::chrono::steady_clock::now() < until) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A line not decoded yet is skipped here and tried again on the next pass.
            if (copied[i] || !lines[i]->GetIsLoaded()) continue;
            std::lock_guard lock(lines[i]->jobLock);
            copies[i] = {lines[i]->SenderId.value_or(""), lines[i]->Message.value_or("")};
            copied[i] = true;
            --left;
        }
        std::this_thread::yield();
    }
    ASSERT_EQ(left, 0u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(copies[i].sender, "u" + std::to_string(i / kLines));
        EXPECT_EQ(copies[i].text, "line " + std::to_string(i));
    }
}
