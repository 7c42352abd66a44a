// The private chat's play-with-me button: it joins the room the contact is in, by name and
// without a password, after naming the private chat as the screen that started the join; it
// is pressable only for a room that can be joined from the garage.
#include "social/InboxFixture.h"

#include "engine/ui/UIBoxCollider.h"
#include "multiplayer/NetworkLobby.h"
#include "social/InboxChatRoom.h"
#include "support/LogCapture.h"

namespace {

class InboxPlayWithMe : public InboxFixture {
protected:
    InboxChatRoom* chat = nullptr;
    engine::UIBoxCollider* playBox = nullptr;

    void SetUp() override {
        InboxFixture::SetUp();
        NetworkLobby::guiState.clear();
        LoggedIn();
        Deliver(R"(IMWelcome:{"time":"5000"})");
        Deliver(R"(IMResponeFriends:{"friends":[{"friendID":"bob","name":"Bob","status":2,"isOnline":true}]})");
        auto* page = engine::GameObject::Create("PrivateChat");
        chat = page->AddComponent<InboxChatRoom>();
        auto* play = engine::GameObject::Create("PlayWithMeButton");
        play->transform()->SetParent(page->transform());
        playBox = play->AddComponent<engine::UIBoxCollider>();
        chat->playWithMeButton = play;
        chat->LoadChat(inbox->GetFriendById("bob"), {});
    }
    void TearDown() override {
        if (RoomJoiner* joiner = RoomJoiner::Current()) engine::DestroyImmediate(joiner->gameObject());
        NetworkLobby::guiState.clear();
        InboxFixture::TearDown();
    }
};

TEST_F(InboxPlayWithMe, JoinsTheContactsRoomByNameOnceTheContactIsInOne) {
    // Out of any room: the button is off and a press only looks again.
    EXPECT_FALSE(playBox->enabled());
    chat->DoPlay();
    EXPECT_FALSE(RoomJoiner::Current());
    EXPECT_EQ(NetworkLobby::guiState, "");

    // The contact enters a room: outside the garage it still cannot be joined from here.
    Deliver(R"(IMFriendRoomStatus:{"friendID":"bob","roomID":"Room 7"})");
    EXPECT_EQ(inbox->GetFriendById("bob")->roomID.value_or(""), "Room 7");
    EXPECT_FALSE(playBox->enabled());

    // Offline a press does nothing.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    chat->DoPlay();
    EXPECT_FALSE(RoomJoiner::Current());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);

    chat->DoPlay();
    EXPECT_EQ(NetworkLobby::guiState, "PMPlayWithMe");
    ASSERT_TRUE(RoomJoiner::Current());
    EXPECT_EQ(RoomJoiner::Current()->selectedRoomId, "Room 7");
    EXPECT_EQ(RoomJoiner::Current()->selectedRoomPassword, "");
    EXPECT_TRUE(log.Contains("Play room Room 7 with friend bob"));
}

TEST_F(InboxPlayWithMe, AChallengeNeedsAnOpenConversation) {
    chat->currentChatUserId.clear();
    chat->DoChallenge();
    chat->DoPlay();
    EXPECT_FALSE(RoomJoiner::Current());
    EXPECT_FALSE(log.Contains("challenge clicked"));
}

} // namespace
