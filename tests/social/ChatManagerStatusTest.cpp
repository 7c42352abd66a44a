/*
 * Runs a ChatManager against a client that only writes down what it is asked, so no server is
 * needed. Statuses go in through OnUserStatus and are read back from the static getters, the
 * manager's own map and the listeners. Leaving a channel is judged by the client's list of calls.
 * The static functions reach the manager through ChatManager::Instance, which is why static state
 * is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "social/ChatManager.h"

// Stores each call as one string, such as "remove a,b", in a single list. Comparing that list
// checks the arguments and the order across different methods at once.
class ChatStatusRecordingClient : public ChatClient {
public:
    std::vector<std::string> calls;
    void AddFriends(const std::vector<std::string>& ids) override { calls.push_back("add " + Join(ids)); }
    void RemoveFriends(const std::vector<std::string>& ids) override { calls.push_back("remove " + Join(ids)); }
    bool Unsubscribe(const std::vector<std::string>& channels) override {
        calls.push_back("unsubscribe " + Join(channels));
        return true;
    }
    // Puts commas between entries only: {a, b} gives "a,b", and an empty list gives an empty text.
    static std::string Join(const std::vector<std::string>& v) {
        std::string out;
        for (const auto& s : v) out += (out.empty() ? "" : ",") + s;
        return out;
    }
};

class ChatManagerStatusTest : public ::testing::Test {
protected:
    ChatManager chat;
    // Shared with the manager, so the recorded calls stay readable after a test resets the
    // manager's own pointer.
    std::shared_ptr<ChatStatusRecordingClient> client = std::make_shared<ChatStatusRecordingClient>();
    void SetUp() override {
        // The reset comes first so that it cannot undo the assignments below it.
        ChatManager::ResetForTests();
        chat.chatClient = client;
        ChatManager::Instance = &chat;
    }
    // Instance points into this fixture, which is destroyed after TearDown, so the reset must run
    // while the manager still exists.
    void TearDown() override { ChatManager::ResetForTests(); }
};

TEST_F(ChatManagerStatusTest, StatusNames) {
    // The named states are 0 to 6; 7 and -1 test the fallback just beyond each end.
    const std::pair<int, const char*> cases[] = {{0, "Offline"}, {1, "Invisible"}, {2, "Online"}, {3, "Away"}, {4, "DND"},
                                                 {5, "LFG"}, {6, "Playing"}, {7, "unknown state"}, {-1, "unknown state"}};
    for (const auto& [status, name] : cases) EXPECT_EQ(ChatManager::GetString(status), name) << status;
}

TEST_F(ChatManagerStatusTest, HeardStatusesReachBothMapsAndTheListeners) {
    // A user not heard of reads as 0, the same number as "Offline"; only the null from
    // GetMemberStatus tells the two apart.
    EXPECT_EQ(ChatManager::GetUserStatus("u1"), 0);
    EXPECT_EQ(ChatManager::GetMemberStatus("u1"), nullptr);
    std::vector<std::pair<std::string, int>> heard;
    ChatManager::OnStatusUpdateCallBack.push_back([&](const std::string& user, int status) { heard.emplace_back(user, status); });

    chat.OnUserStatus("u1", 6, true, "room-7");
    chat.OnUserStatus("u2", 2, false, "");
    EXPECT_EQ(ChatManager::GetUserStatus("u1"), 6);
    ASSERT_NE(ChatManager::GetMemberStatus("u1"), nullptr);
    EXPECT_EQ(ChatManager::GetMemberStatus("u1")->message, "room-7");
    EXPECT_EQ(chat.playingOnline["u1"].message, "room-7");
    EXPECT_EQ(ChatManager::GetMemberStatus("u2")->message, "");
    EXPECT_EQ(chat.playingOnline["u2"].status, 2);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int>>{{"u1", 6}, {"u2", 2}}));

    // An update without a message must clear the old one, or u1 would still appear to be in room-7
    // after going offline.
    chat.OnUserStatus("u1", 0, false, "");
    EXPECT_EQ(ChatManager::GetUserStatus("u1"), 0);
    EXPECT_EQ(chat.playingOnline["u1"].message, "");
}

// With friends given, they are removed before the channel is left. An empty list causes no
// RemoveFriends call, so "Global" adds just one entry. Without a client the answer is false.
TEST_F(ChatManagerStatusTest, LeavingAChannelDropsItsFriendsFirst) {
    EXPECT_TRUE(ChatManager::LeaveChannel("Crew", {"a", "b"}));
    EXPECT_TRUE(ChatManager::LeaveChannel("Global", {}));
    EXPECT_EQ(client->calls, (std::vector<std::string>{"remove a,b", "unsubscribe Crew", "unsubscribe Global"}));
    chat.chatClient.reset();
    EXPECT_FALSE(ChatManager::LeaveChannel("Crew", {"a"}));
}
