// The inbox client's frame path. "SingleMessage": one "IMMessage" frame split, read and
// dispatched, then the frame's save (one line appended to the contact's file). "History1000":
// an "IMResponeMessages" frame of 1,000 messages with its save. "TotalUnread": the unread count
// over 200 contacts of 500 messages each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/ConfigFile.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "social/InboxManager.h"
#include "support/TempDir.h"

namespace {

// Writes frames as text, a tag and a colon before a JSON body, and hands them straight to
// InboxManager::HandleFrame. Inbox first sends the welcome and a friend list, so "bob" is known
// before his messages arrive. The message benchmarks follow each frame with an engine step to
// bring the save into the timing, and they raise the message time steadily so that no two messages
// carry the same one. TotalUnread fills the contact list directly instead.
std::string MessageJson(long long time, const std::string& from) {
    return R"({"time":")" + std::to_string(time) + R"(","userID":")" + from +
           R"(","name":"Bob","to":"me","toName":"Me","message":"a message of some forty characters here"})";
}

struct Inbox {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // Held by pointer so that the destructor can release the directory before the engine shuts
    // down; a plain member would go afterwards.
    std::unique_ptr<TempDir> dir;
    InboxManager* inbox = nullptr;

    Inbox() {
        engine::Engine::Init(clock);
        dir = std::make_unique<TempDir>();
        // Must match the "to" field that MessageJson writes.
        ConfigFile::SetUserId("me");
        inbox = engine::GameObject::Create("Inbox")->AddComponent<InboxManager>();
        inbox->HandleFrame(R"(IMWelcome:{"time":"1"})");
        inbox->HandleFrame(R"(IMResponeFriends:{"friends":[{"friendID":"bob","status":2}]})");
    }
    ~Inbox() {
        dir.reset();
        engine::Engine::Shutdown();
    }
    void Frame() {
        // Advancing by zero lets the engine step without any time passing on the clock.
        clock->Advance(0.0);
        engine::Engine::Step();
    }
};

void SingleMessage(benchmark::State& state) {
    Inbox box;
    long long time = 1000;
    for (auto _ : state) {
        box.inbox->HandleFrame("IMMessage:" + MessageJson(++time, "bob"));
        box.Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SingleMessage)->Unit(benchmark::kMicrosecond);

void History1000(benchmark::State& state) {
    Inbox box;
    long long time = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        // Starts each pass from an empty history; otherwise the stored messages would grow by
        // 1,000 a pass.
        box.inbox->GetFriendById("bob")->RemoveLocalData();
        std::string frame = R"(IMResponeMessages:{"messages":[)";
        for (int i = 0; i < 1000; ++i) frame += (i ? "," : "") + MessageJson(++time, "bob");
        frame += "]}";
        state.ResumeTiming();
        box.inbox->HandleFrame(frame);
        box.Frame();
    }
    // Counts messages, not frames, so the rate compares with SingleMessage.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(History1000)->Unit(benchmark::kMillisecond);

void TotalUnread(benchmark::State& state) {
    Inbox box;
    for (int c = 0; c < 200; ++c) {
        auto f = std::make_shared<IMResponeFriend>();
        f->friendID = "c" + std::to_string(c);
        f->readTime = "250";
        for (int m = 0; m < 500; ++m) {
            IMMessage msg;
            msg.time = std::to_string(m + 1);
            // One message in three is the user's own. Of the 250 newer than the read time, 167
            // come from the contact, which makes 33,400 over the 200 contacts.
            msg.userID = m % 3 ? *f->friendID : "me";
            f->messages.push_back(msg);
        }
        box.inbox->allIMFriends->push_back(f);
    }
    int total = 0;
    for (auto _ : state) benchmark::DoNotOptimize(total = box.inbox->totalUnreadMsgsCount());
    state.counters["unread"] = total;
}
BENCHMARK(TotalUnread)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
