// The backup's writer thread against the main thread's saves and upload cycles, half of
// which the server refuses: every pair reaches the server or stays journalled, whole.
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "ServerPrefsFixture.h"

namespace {

class ServerPrefsThreadedTest : public ServerPrefsFixture {
protected:
    // Frames, with the writer and network threads given a millisecond between them, until done.
    bool Pump(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(ServerPrefsThreadedTest, EveryPairIsReceivedOrStillJournalled) {
    std::mutex mutex;
    std::set<std::pair<std::string, std::string>> received;
    int calls = 0;
    server->On(StorePath("save.jsp"), [&](const LoopbackRequest& request) {
        std::lock_guard lock(mutex);
        if (++calls % 2 == 1) return LoopbackReply::Status(500);
        for (const auto& member : Members(request)) received.insert(member);
        return LoopbackReply::Ok(R"({"Error": ""})");
    });
    auto* store = StartStore();
    constexpr int kPairs = 200;
    // Ten pairs, then frames until one more upload has reached the server, twenty times over:
    // the writer thread writes while the cycles read, send and empty the journal.
    for (int i = 0; i < kPairs; ++i) {
        ServerPrefs::Set("car" + std::to_string(i) + "_projector", "value" + std::to_string(i));
        if (i % 10 == 9) {
            // Half written: the rest is written while the next cycle runs.
            ASSERT_TRUE(Pump([] { return ServerPrefs::Queued() <= 5; }));
            const int before = server->Count(StorePath("save.jsp"));
            ASSERT_TRUE(Pump([&] { return server->Count(StorePath("save.jsp")) > before; }));
        }
    }
    ASSERT_TRUE(Pump([] { return ServerPrefs::Queued() == 0 && !ServerPrefs::Instance->Writing; }));
    engine::DestroyImmediate(store->gameObject());   // joins the writer thread

    const auto bytes = JournalBytes();
    std::size_t whole = 0;
    const auto journalled = ServerPrefsJournal::Decode(bytes.data(), bytes.size(), whole);
    EXPECT_EQ(whole, bytes.size());
    std::set<std::pair<std::string, std::string>> everything = received;
    for (const auto& pair : journalled) everything.insert({pair.Key, pair.Value});
    for (int i = 0; i < kPairs; ++i) {
        const std::pair<std::string, std::string> pair{"car" + std::to_string(i) + "_projector", "value" + std::to_string(i)};
        EXPECT_TRUE(everything.count(pair)) << pair.first;
    }
    EXPECT_EQ(everything.size(), static_cast<std::size_t>(kPairs));
    std::lock_guard lock(mutex);
    EXPECT_GE(calls, 20);
}

} // namespace
