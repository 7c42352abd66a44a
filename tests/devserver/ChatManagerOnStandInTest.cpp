// The game's chat manager against the stand-in's chat service, with a second client beside it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/ThreadTasks.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/DriftClubManager.h"
#include "social/LocalChatLists.h"
#include "startup/NetworkChecker.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/DevServerOptions.h"

namespace {

// Another player's chat client, reduced to its records of what came.
struct OtherPlayer : platform::ChatListener {
    // Tests call Service on this client themselves, since the engine frames run only the game's
    // own manager.
    platform::ChatClient client;
    std::vector<std::pair<std::string, std::string>> heard;   // channel, sender
    std::vector<std::pair<std::string, platform::ChatObjectPtr>> privates;   // sender, record
    bool connected = false, subscribed = false;
    explicit OtherPlayer(int port) : client(*this, "127.0.0.1:" + std::to_string(port)) {
        // The three codes share one pair of functions. The decoder captures its code by value
        // because Decode needs it, and the cast relies on objects sent under these codes being
        // MessageClass.
        for (std::uint8_t code : {1, 2, 3})
            client.RegisterType(code, [](const platform::ChatObject& o) { return static_cast<const MessageClass&>(o).Serialize(); },
                                [code](std::vector<std::uint8_t> b) { return chatpayload::Decode(code, std::move(b)); });
    }
    void OnChatLog(platform::ChatLogLevel, const std::string&) override {}
    void OnChatDisconnected() override { connected = false; }
    void OnChatServiceConnected() override { connected = true; }
    void OnChatServiceStateChange(platform::ChatState) override {}
    void OnChannelMessages(const std::string& channel, const std::vector<std::string>& senders,
                           const std::vector<platform::ChatObjectPtr>&) override {
        // One entry goes in for each sender, so a batch of three lines adds three entries; the
        // lines themselves are not kept.
        for (const auto& s : senders) heard.emplace_back(channel, s);
    }
    void OnPrivateChatMessage(const std::string& sender, const platform::ChatObjectPtr& record, const std::string&) override {
        privates.emplace_back(sender, record);
    }
    void OnChannelsSubscribed(const std::vector<std::string>&, const std::vector<bool>&) override { subscribed = true; }
    void OnChannelsUnsubscribed(const std::vector<std::string>&) override {}
    void OnUserStatus(const std::string&, int, bool, const std::string&) override {}
};

class ChatOnStandIn : public EngineFixture {
protected:
    std::unique_ptr<devserver::DevServer> stand;
    ChatManager* chat = nullptr;
    DebugLogCapture debugLog;

    void SetUp() override {
        EngineFixture::SetUp();
        ChatManager::ResetForTests();
        // The restart test counts on this interval: its reconnection has to come from the periodic
        // check within a few seconds of game time.
        NetworkChecker::ChatInterval = 5;
        Start();
    }
    void TearDown() override {
        if (chat) engine::DestroyImmediate(chat->gameObject());
        ChatManager::ResetForTests();
        ThreadTasks::Stop();
        stand.reset();
        ConfigFile::ReloadServerSettings();
        EngineFixture::TearDown();
    }
    // A restart within a test uses the same data directory, and passing the old chat port keeps
    // the address that the manager already uses.
    void Start(int chatPort = 0) {
        devserver::DevServerOptions options;
        options.dataDir = data->File("state");
        options.settingsOut = data->File("servers.json");
        options.chatPort = chatPort;
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
        std::string settings;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(options.settingsOut, settings));
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings));
    }
    // Two clocks are at work: seconds limits the real time spent waiting, while dt is the game
    // time added per frame. The condition is tested before the first frame, so one that already
    // holds returns true without running any.
    bool Pump(const std::function<bool()>& done, double dt = 0.0, double seconds = 5.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunFrames(1, dt);
            // The pause gives the network threads time to deliver; without it, frames of no length
            // would just spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Joined(const std::string& channel) {
        return std::find(chat->JoinedChannels.begin(), chat->JoinedChannels.end(), channel) != chat->JoinedChannels.end();
    }
    void Connected() {
        chat = engine::GameObject::Create("ChatManager")->AddComponent<ChatManager>();
        // The test asks for no channel here; the manager subscribes to Global by itself once it is
        // connected.
        ASSERT_TRUE(Pump([&] { return Joined("Global"); }));
    }
    // The count comes first because operator[] would insert an empty list for a channel not yet
    // cached.
    std::size_t Cached(const std::string& channel) { return chat->chatMsgs.count(channel) ? chat->chatMsgs[channel].size() : 0; }
};

TEST_F(ChatOnStandIn, ALineSentComesBackCachedAndTheSpamRuleHoldsBack) {
    Connected();
    std::vector<std::string> heard;
    auto token = ChatManager::OnReceiveChatMessage.Subscribe(
        [&](const std::string& channel, const std::vector<std::string>& senders, const ChatLines&) { heard.push_back(channel); });
    // The wait is game time before sending, and cached is the running total afterwards. The repeat
    // after 2 s is held back and the total stays 1; after 6 more seconds the same text passes and
    // makes 2. The join notice may be repeated at once, giving 3 and then 4.
    struct Case {
        const char* text;
        double wait;
        std::size_t cached;
    } cases[] = {{"hello there", 0, 1}, {"hello there", 2, 1}, {"hello there", 6, 2}, {"[00FF00]has joined the room!", 0, 3},
                 {"[00FF00]has joined the room!", 0, 4}};
    for (const auto& c : cases) {
        RunSeconds(c.wait);
        chat->DoSend("Global", c.text);
        // For the line held back this condition is already true, so the three frames after it give
        // a surplus line the chance to show before the exact comparison.
        Pump([&] { return Cached("Global") >= c.cached; });
        RunFrames(3, 0.0);
        EXPECT_EQ(Cached("Global"), c.cached) << c.text << " after " << c.wait;
        if (c.wait == 2) {
            EXPECT_TRUE(debugLog.Contains("SPAM")) << debugLog.Last();
        }
    }
    EXPECT_TRUE(debugLog.Contains("SPAM --- Same Msg Within 2 secs. Last Msg : hello there -- Curr Msg : hello there")) << debugLog.Last();
    // The cache holds base pointers, and the cast gives null for a message of another kind.
    auto* line = dynamic_cast<ChatMessage*>(chat->chatMsgs["Global"][0].get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->SenderId.value_or(""), ChatManager::ChatId());
    EXPECT_EQ(line->Message.value_or(""), "hello there");
    EXPECT_FALSE(heard.empty());
}

TEST_F(ChatOnStandIn, ALineNamingAnotherSenderIsDroppedAndLogged) {
    Connected();
    auto otherPlayer = std::make_unique<OtherPlayer>(stand->chatPort());
    OtherPlayer& other = *otherPlayer;
    other.client.Connect("app", "2.0", "mallory");
    // The other client has to be serviced by hand in the condition, or it would never notice that
    // it is connected.
    ASSERT_TRUE(Pump([&] {
        other.client.Service();
        return other.connected;
    }));
    // The service stamps these lines with mallory, and the manager compares that with the SenderId
    // inside. Only the equal name is kept; the player's own id and a missing id are both dropped.
    struct Case {
        std::string senderId;
        bool kept;
    } cases[] = {{ChatManager::ChatId(), false}, {"mallory", true}, {"", false}};
    std::size_t want = 0;
    for (const auto& c : cases) {
        ChatMessage forged;
        // For the empty case SenderId stays unset instead of holding an empty text.
        if (!c.senderId.empty()) forged.SenderId = c.senderId;
        forged.SenderName = std::string("Mallory");
        forged.Message = std::string("line from " + c.senderId);
        ASSERT_TRUE(other.client.PublishMessage("Global", forged));
        // Adds 1 for a kept line and 0 for a dropped one, so the expected totals are 0, 1 and 1.
        want += c.kept;
        RunFrames(1, 0.0);
        EXPECT_TRUE(Pump([&] { return debugLog.Contains("Subscribed channel") && (Cached("Global") == want); }));
        // Give a dropped line the time a kept one would take.
        for (int i = 0; i < 20; ++i) {
            // At least 200 ms pass here in all. The wait above ends at once for a dropped line, as
            // the total is not meant to change.
            RunFrames(1, 0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(Cached("Global"), want) << c.senderId;
    }
    EXPECT_TRUE(debugLog.Contains("but came from mallory; dropped"));
}

TEST_F(ChatOnStandIn, ARestartedStandInIsReconnectedWithinTenSecondsOfGameTime) {
    Connected();
    // Read before the reset, because the port is gone with the server object.
    const int port = stand->chatPort();
    stand.reset();
    // The loss must be noticed first; otherwise Global could still count as joined from the old
    // connection and the next wait would prove nothing.
    ASSERT_TRUE(Pump([&] { return ChatManager::Service()->State() == platform::ChatState::Disconnected; }));
    Start(port);
    // The periodic check falls within ten seconds of game time.
    EXPECT_TRUE(Pump([&] { return Joined("Global"); }, 0.25, 15.0));
    // The waits before the restart add no game time, so this bound measures the reconnection and
    // not the time the test took to run.
    EXPECT_LE(engine::Time::time(), 12.0f);
}

TEST_F(ChatOnStandIn, AFreeRoomJoinsItsChannelWithTheNoticeAndLeavingUnsubscribes) {
    Connected();
    // Only a room of the Free kind gets a chat channel, so the same room name joins nothing while
    // it is Open.
    chat->OnRoomJoined("room-9", "Open");
    RunFrames(3, 0.0);
    EXPECT_FALSE(Joined("room-9"));
    chat->OnRoomJoined("room-9", "Free");
    ASSERT_TRUE(Pump([&] { return Joined("room-9"); }));
    // The join notice goes a second after the subscription and comes back.
    ASSERT_TRUE(Pump([&] { return Cached("room-9") >= 1; }, 0.1));
    auto* line = dynamic_cast<ChatMessage*>(chat->chatMsgs["room-9"][0].get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Message.value_or(""), ChatManager::kJoinNotice);
    // No room name is passed, so the manager has to remember which channel to leave, and it clears
    // that name afterwards.
    chat->OnRoomLeft();
    EXPECT_TRUE(Pump([&] { return debugLog.Contains("Unsubscribed channel : room-9"); }));
    EXPECT_FALSE(Joined("room-9"));
    EXPECT_TRUE(chat->freeModePhotonRoomName.empty());
}

// What the stand-in stored of the reports: target, chat content, description.
std::vector<std::array<std::string, 3>> StoredReports(const std::string& dataDir) {
    devserver::Database db;
    std::string error;
    std::vector<std::array<std::string, 3>> out;
    if (!db.Open(dataDir + "/" + devserver::Database::FileName(), error)) return out;
    // The column numbers 0 to 2 in the loop follow the order of this SELECT, and sorting by id
    // gives the reports in the order of their ids.
    auto q = db.Prepare("SELECT target, chat, description FROM user_reports WHERE type = 2 ORDER BY id");
    while (q.Step()) out.push_back({q.Text(0), q.Text(1), q.Text(2)});
    return out;
}

TEST_F(ChatOnStandIn, AReportCarriesTheShownChannelsLinesAndOnlyAHeldChannelIsReported) {
    Connected();
    engine::GameObject::Create("DriftClubManager")->AddComponent<DriftClubManager>();
    chat->DoSend("Global", "you drive like a cow");
    ASSERT_TRUE(Pump([&] { return Cached("Global") >= 1; }));
    // A channel without cached lines, named or empty, makes DoReport return false; only Global,
    // which holds the line just sent, is reported.
    struct Case {
        const char* channel;
        bool sent;
    } cases[] = {{"Nowhere", false}, {"", false}, {"Global", true}};
    for (const auto& c : cases) {
        // DoReport takes no channel argument; the lines it attaches come from the one selected
        // here.
        ChatManager::selectedChannel = c.channel;
        EXPECT_EQ(chat->DoReport("rude_one", "you drive like a cow"), c.sent) << c.channel;
    }
    const std::string dir = stand->options().dataDir;
    // DoReport returns before the report has reached the database, so the table is polled while
    // frames run.
    ASSERT_TRUE(Pump([&] { return !StoredReports(dir).empty(); }));
    const auto reports = StoredReports(dir);
    // One row for three calls: the two refused reports never reached the server.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0], "rude_one");
    EXPECT_EQ(reports[0][2], "you drive like a cow");
    // The chat column is itself JSON text, an array with one object per cached line.
    const auto content = nlohmann::json::parse(reports[0][1], nullptr, false);
    ASSERT_TRUE(content.is_array()) << reports[0][1];
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].value("Message", ""), "you drive like a cow");
    EXPECT_EQ(content[0].value("SenderId", ""), ChatManager::ChatId());
}

TEST_F(ChatOnStandIn, GroupInvitationsGoOnlyForHeldGroupsAndAnAcceptanceReachesEveryMember) {
    Connected();
    OtherPlayer other(stand->chatPort());
    other.client.Connect("app", "2.0", "friend1");
    ASSERT_TRUE(Pump([&] {
        other.client.Service();
        return other.connected;
    }));
    // Runs both sides together, the game by frames and the other client by Service, for at least 5
    // ms a round.
    auto service = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1, 0.0);
            other.client.Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    LocalGroups stored;
    auto crew = stored.CreateGroup("Crew", ConfigFile::UserId(), "1");
    ASSERT_TRUE(crew);
    // The manager is not handed this object, so the group has to be saved before an invitation can
    // find it.
    stored.Save();
    EXPECT_FALSE(chat->SendInviteGroupRequest("friend1", "nobody_Nothing"));
    ASSERT_TRUE(chat->SendInviteGroupRequest("friend1", *crew->GroupId));
    ASSERT_TRUE(Pump([&] {
        other.client.Service();
        return !other.privates.empty();
    }));
    const auto* invite = dynamic_cast<const InviteMessage*>(other.privates[0].second.get());
    ASSERT_TRUE(invite);
    EXPECT_EQ(other.privates[0].first, ChatManager::OwnId());   // stamped by the service
    EXPECT_EQ(invite->group.GroupId, crew->GroupId);
    EXPECT_EQ(invite->Message.value_or(""), ChatManager::UserName() + " wants to add you in group : Crew");

    // An invitation of friend1's group, accepted: stored with the player, answered to its members.
    InviteMessage theirs;
    theirs.Sender = std::string("friend1");
    theirs.Message = std::string("friend1 wants to add you in group : Riders");
    theirs.group.GroupId = std::string("friend1_Riders");
    theirs.group.GroupName = std::string("Riders");
    theirs.group.Members = {"friend1"};
    // Handed over directly instead of being sent by friend1. It is only held as pendingInvite
    // until the player accepts.
    chat->HandleInviteMessage(theirs);
    ASSERT_TRUE(chat->pendingInvite);
    // Drops the earlier Crew invitation, so that the next private message can only be the answer.
    other.privates.clear();
    chat->OnInviteGroupAccepted();
    ASSERT_TRUE(Pump([&] {
        other.client.Service();
        return !other.privates.empty();
    }));
    // Ten more rounds let a second copy arrive if one was sent, which makes the exact count below
    // meaningful.
    service(10);
    ASSERT_EQ(other.privates.size(), 1u);   // the player's own copy goes to its user id, not here
    const auto* answer = dynamic_cast<const InviteMessage*>(other.privates[0].second.get());
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Accept);
    // The player is appended after the members already in the invitation, so the order counts
    // here.
    EXPECT_EQ(answer->group.Members, (std::vector<std::string>{"friend1", ConfigFile::UserId()}));
    // This copy was filled before the acceptance, so the file is read again to see what the
    // manager stored.
    stored.Load();
    const Group* riders = stored.Find("friend1_Riders");
    ASSERT_TRUE(riders);
    EXPECT_EQ(riders->Members, (std::vector<std::string>{"friend1", ConfigFile::UserId()}));
}

TEST_F(ChatOnStandIn, TheCacheEmptiesAListPastTwoThousandBeforeTheNextBatch) {
    // Built without a game object or connection, as batches are fed in by hand.
    ChatManager manager;
    auto batch = [](std::size_t n) {
        ChatLines lines(n);
        std::vector<std::string> senders(n, "s");
        for (auto& l : lines) {
            auto m = std::make_shared<ChatMessage>();
            // The id has to equal the sender in the list beside it, since a line naming another
            // sender is dropped and the totals would be off.
            m->SenderId = std::string("s");
            l = m;
        }
        return std::make_pair(senders, lines);
    };
    auto [s2000, l2000] = batch(2000);
    manager.TakeBatch("Global", s2000, l2000);
    auto [s10, l10] = batch(10);
    // The size is tested before adding, and exactly 2000 is not past the limit, so the list grows
    // to 2010.
    manager.TakeBatch("Global", s10, l10);
    EXPECT_EQ(manager.chatMsgs["Global"].size(), 2010u);
    // Now 2010 is past 2000: the list is emptied first and then takes the 10 new lines.
    manager.TakeBatch("Global", s10, l10);
    EXPECT_EQ(manager.chatMsgs["Global"].size(), 10u);
}

} // namespace
