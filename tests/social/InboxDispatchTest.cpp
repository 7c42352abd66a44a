/*
 * Feeds server frames to a logged-in inbox and checks what they do to friends, messages, news and
 * notices, then checks the frames that its own actions send. Deliver() brings text in; FramesOf()
 * and ws.Texts() show what went out. Welcomed() is the common start: login, a welcome, then a
 * friends list with bob as a friend and eve blocked. Push tokens and room passwords are sent and
 * used, but must not reach the log.
 */
#include "social/InboxFixture.h"

#include "social/GiftingPage.h"
#include "social/InboxUIHandler.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"

namespace {

std::string Friends(const std::string& list) { return R"(IMResponeFriends:{"friends":[)" + list + "]}"; }
// The arguments are pasted in unescaped, so they must hold no quotes or backslashes.
std::string Msg(const std::string& time, const std::string& from, const std::string& to = "me") {
    return R"(IMMessage:{"time":")" + time + R"(","userID":")" + from + R"(","to":")" + to + R"(","message":"m)" + time + R"("})";
}

} // namespace

class InboxDispatch : public InboxFixture {
protected:
    struct Notice {
        int count;
        bool anim;
    };
    std::vector<Notice> notices;
    engine::EventToken noticeToken;

    void Welcomed(const std::string& friends = R"({"friendID":"bob","status":2},{"friendID":"eve","status":7})") {
        LoggedIn();
        noticeToken = InboxManager::OnNewNotification.Subscribe([this](int c, bool a) { notices.push_back({c, a}); });
        Deliver(R"(IMWelcome:{"time":"5000","server":"s"})");
        Deliver(Friends(friends));
        // The tests read or clear the server's records straight after this, so the requests that
        // follow the welcome have to be in first.
        ASSERT_TRUE(Pump([&] { return TextsStarting("IMRequestNews:") == 1; }));
    }
};

TEST_F(InboxDispatch, WelcomeResetsListsAndSendsPushTokenAndRoomStatus) {
    PlayerPrefsWrapper::SetString("LastAllMsgsTime", "1234");
    InboxManager::PushToken = "SECRET-PUSH";
    InboxManager::CurrentRoomName = [] { return std::string("RoomA"); };
    Welcomed();
    EXPECT_EQ(InboxManager::ServerTime, 5000);
    EXPECT_EQ(InboxManager::ServerTimeInSeconds(), 5);
    // Holds on to the list of the first welcome. The second welcome puts a new empty list in its
    // place instead of clearing the old one, so whoever holds the old list still sees 2 friends.
    auto keep = inbox->allIMFriends;
    ASSERT_EQ(keep->size(), 2u);
    // The stored time goes out as "from"; for the news none was stored here, so it is "0".
    EXPECT_EQ(FramesOf("IMRequestMessages").at(0), R"({"from":"1234","to":null})");
    EXPECT_EQ(FramesOf("IMRequestNews").at(0), R"({"from":"0","to":null})");
    EXPECT_EQ(FramesOf("IMDevicePushToken").size(), 1u);
    EXPECT_NE(FramesOf("IMDevicePushToken").at(0).find("SECRET-PUSH"), std::string::npos);
    EXPECT_EQ(FramesOf("IMFriendRoomStatus").at(0), R"({"friendID":"me","roomID":"RoomA"})");

    Deliver(R"(IMWelcome:{"time":"6000"})");
    EXPECT_TRUE(inbox->allIMFriends->empty());
    EXPECT_EQ(keep->size(), 2u);   // an old list stays as it was
    // A time that is not a number is passed over, and the last good one, 6000, stays.
    Deliver(R"(IMWelcome:{"time":"x"})");
    EXPECT_EQ(InboxManager::ServerTime, 6000);
    EXPECT_FALSE(log.Contains("SECRET-PUSH"));
    EXPECT_FALSE(log.Contains(kToken));
}

TEST_F(InboxDispatch, HistoryIsNotAnimatedALaterUnreadMessageIsAndTheOwnEchoIsNot) {
    Welcomed();
    // substr(10) cuts off "IMMessage:", leaving the bare record for the list.
    Deliver(R"(IMResponeMessages:{"messages":[)" + Msg("100", "bob").substr(10) + "]}");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices.back().anim);
    EXPECT_EQ(notices.back().count, 1);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("LastAllMsgsTime"), "100");
    Deliver(Msg("200", "bob"));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices.back().anim);
    EXPECT_EQ(notices.back().count, 2);
    // The user's own message as it comes back, with the suffix on the sender id: it is filed under
    // the recipient bob and raises a notice, but without animation.
    Deliver(Msg("300", "me_#$_com.tavrosk.brimhalt", "bob"));
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_FALSE(notices.back().anim);
    // A message from the contact whose chat is open is not animated either.
    auto* ui = engine::GameObject::Create("Inbox UI")->AddComponent<InboxUIHandler>();
    ui->chatRoom = ui->gameObject()->AddComponent<InboxChatRoom>();
    ui->chatRoom->currentChatUserId = "bob";
    Deliver(Msg("400", "bob"));
    EXPECT_FALSE(notices.back().anim);
    EXPECT_EQ(inbox->GetFriendById("bob")->LoadOldMessages().size(), 4u);
    // MarkAsRead() takes the newest time of the chat, 400, as the read time and tells the server
    // the same value.
    inbox->MarkAsRead("bob");
    EXPECT_EQ(inbox->totalUnreadMsgsCount(), 0);
    ASSERT_TRUE(Pump([&] { return TextsStarting("IMRequestSetRead:") == 1; }));
    EXPECT_EQ(FramesOf("IMRequestSetRead").at(0), R"({"friendID":"bob","readTime":"400"})");
}

TEST_F(InboxDispatch, EmptyHistoryKeepsTheFirstNotification) {
    Welcomed();
    // Set to false to show that an empty list puts it back to true, so the first list that holds
    // something can still be taken as history.
    inbox->firstNotification = false;
    Deliver(R"(IMResponeMessages:{"messages":[]})");
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(inbox->firstNotification);
    Deliver(R"(IMResponeMessages:{})");   // no list: refused
    EXPECT_TRUE(log.Contains("Inbox : refused a message list that is missing"));
    inbox->firstNotificationNews = false;
    Deliver(R"(IMResponeNews:{"news":[]})");
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(inbox->firstNotificationNews);
    // The times are out of order: the newest, 30, is kept, not the last one read, 20. The unread
    // count is 3 after this list, 4 after the single item, and 3 again once one is marked.
    Deliver(R"(IMResponeNews:{"news":[{"createTime":"10"},{"createTime":"30"},{"createTime":"20"}]})");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices.back().anim);
    EXPECT_EQ(inbox->lastAllNewsTime, "30");
    Deliver(R"(IMUserNews:{"createTime":"40","header":"h"})");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices.back().anim);
    EXPECT_EQ(inbox->totalUnreadNewsCount(), 4);
    inbox->MarkNewsAsRead(inbox->allNews().front());
    EXPECT_EQ(inbox->totalUnreadNewsCount(), 3);
}

TEST_F(InboxDispatch, RelationChanges) {
    Welcomed();
    struct Case {
        int status;
        std::size_t notices;
        bool anim;
    };
    // The rows build on each other, and notices is the total so far: 4 raises an animated one, 0
    // and 7 add none, so that same one is seen again, and 2 adds a second without animation.
    for (const Case& c : {Case{4, 1, true}, Case{0, 1, true}, Case{7, 1, true}, Case{2, 2, false}}) {
        Deliver(R"(IMFriendStatus:{"friendID":"bob","status":)" + std::to_string(c.status) + "}");
        EXPECT_EQ(inbox->GetFriendById("bob")->status, c.status);
        ASSERT_EQ(notices.size(), c.notices) << c.status;
        EXPECT_EQ(notices.back().anim, c.anim) << c.status;
    }
    Deliver(R"(IMFriendStatus:{"friendID":"zed","status":4})");
    EXPECT_TRUE(log.Contains("STRANGE : Receive status of zed while its not in my friends list...!!!!"));

    std::vector<std::size_t> raised;
    auto token = InboxManager::OnReceiveIMFriends.Subscribe([&](const InboxManager::FriendList& l) { raised.push_back(l.size()); });
    Deliver(R"(IMResponeFriend:{"friendID":"bob","name":"Changed","status":5})");
    // A single friend record is handed to the listeners as a list of one, but a contact already
    // known keeps its entry: the name is not taken over and the status is still 2.
    EXPECT_EQ(raised, std::vector<std::size_t>{1});
    EXPECT_EQ(inbox->GetFriendById("bob")->name, std::nullopt);
    EXPECT_EQ(inbox->GetFriendById("bob")->status, 2);
    Deliver(R"(IMFriendOnline:{"friendID":"bob","isOnline":true})");
    Deliver(R"(IMFriendMute:{"friendID":"bob","isMute":true})");
    Deliver(R"(IMFriendRoomStatus:{"friendID":"bob","roomID":"R"})");
    EXPECT_TRUE(inbox->GetFriendById("bob")->isOnline);
    EXPECT_TRUE(inbox->GetFriendById("bob")->isMute);
    EXPECT_EQ(inbox->GetFriendById("bob")->roomID, "R");
}

TEST_F(InboxDispatch, InvitationsOpenTheJoinDialogExceptFromABlockedSender) {
    Welcomed();
    Deliver(R"(IMInvitation:{"senderId":"bob","senderName":"Bob","roomId":"R1","roomPassword":"SECRET-ROOM"})");
    ASSERT_TRUE(GuiManager::lastMsg);
    auto* message = GuiManager::lastMsg->GetComponent<Message>();
    ASSERT_TRUE(message);
    // A press and a release make one click on the first button; after the next frame the join
    // dialog must hold the room and password of the invitation.
    message->Buttons.at(0)->OnPress(true);
    message->Buttons.at(0)->OnPress(false);
    RunFrames(1, 0.0);
    RoomJoiner* join = RoomJoiner::Current();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->selectedRoomId, "R1");
    EXPECT_EQ(join->selectedRoomPassword, "SECRET-ROOM");
    // Cleared so that a dialog found below could only come from the second invitation, whose
    // sender eve has status 7.
    GuiManager::DestroyLastMessage();
    RunFrames(1, 0.0);

    Deliver(R"(IMClubInvitation:{"senderId":"eve","senderName":"Eve","recieverId":3,"roomId":"R2","roomPassword":"SECRET-ROOM"})");
    EXPECT_FALSE(GuiManager::lastMsg);
    EXPECT_TRUE(log.Contains("INVITATION RECIEVED : "));
    EXPECT_FALSE(log.Contains("SECRET-ROOM"));
}

TEST_F(InboxDispatch, GiftsAndClubRequests) {
    Welcomed();
    int gifts = 0, clubs = 0;
    auto t1 = InboxManager::OnNewGiftRecieved.Subscribe([&](bool) { ++gifts; });
    auto t2 = InboxManager::OnNewClubRequestRecieved.Subscribe([&] { ++clubs; });
    const std::string gift = R"(IMNewGiftReceivedNotification:{"request":{"id":7,"productID":"car"}})";
    // With no gifting page in the scene the gift raises no event. Once there is one, the request
    // goes into its receivedItems; a notification without a request changes nothing.
    Deliver(gift);
    EXPECT_EQ(gifts, 0);
    auto* page = engine::GameObject::Create("Gifts")->AddComponent<GiftingPage>();
    Deliver(gift);
    Deliver(R"(IMNewGiftReceivedNotification:{})");
    EXPECT_EQ(gifts, 1);
    ASSERT_EQ(page->receivedItems.size(), 1u);
    EXPECT_EQ(page->receivedItems[0].id, 7);
    Deliver(R"(IMClubJoinRequests:{"list":[{"userID":"a","level":3}]})");
    Deliver(R"(IMClubJoinRequests:{})");
    EXPECT_EQ(clubs, 1);
    EXPECT_EQ(inbox->clubJoinRequests.size(), 1u);
}

TEST_F(InboxDispatch, ActionsSendTheirFrames) {
    Welcomed();
    ws.ClearRecords();
    PlayerPrefsWrapper::SetString("playerName", "Me");
    // Line breaks become spaces and the ends are trimmed, giving "hi there". A blank text or room
    // id, a club id that is not a number and an empty friend id each stop their call, so the 16
    // calls here send 12 frames.
    inbox->SendIMessage("bob", "Bob", "  hi\nthere \n");
    inbox->SendIMessage("bob", "Bob", " \n ");
    inbox->SendIMInvitation("bob", "Bob", " R1 ", "SECRET-ROOM");
    inbox->SendIMInvitation("bob", "Bob", "  ", "pw");
    inbox->SendIMClubInvitation("12", "Club", "R2", "");
    inbox->SendIMClubInvitation("abc", "Club", "R2", "");
    inbox->AddFriend("a");
    inbox->AcceptFriendRequest("a");
    inbox->DeleteFriendRequest("a");
    inbox->BlockFriend("a");
    inbox->UnBlockFriend("a");
    inbox->DeleteFriend("bob");
    inbox->MuteFriend("bob", true);
    inbox->DeleteFriendChat("bob", "77");
    inbox->SetPushNotificationState(1);
    inbox->MarkAsRead("");
    const std::vector<std::string> expected = {
        R"(IMMessage:{"shortMessage":"hi there","time":null,"userID":null,"name":"Me","to":"bob","toName":"Bob","message":"hi there"})",
        R"(IMInvitation:{"time":null,"senderId":"me","senderName":"Me","recieverId":"bob","recieverName":"Bob","roomId":"R1","roomPassword":"SECRET-ROOM"})",
        R"(IMClubInvitation:{"time":null,"senderId":"me","senderName":"Me","recieverId":12,"recieverName":"Club","roomId":"R2","roomPassword":""})",
        R"(IMRequestFriendStatus:{"friendID":"a","status":1})",
        R"(IMRequestFriendStatus:{"friendID":"a","status":2})",
        R"(IMRequestFriendStatus:{"friendID":"a","status":3})",
        R"(IMRequestFriendStatus:{"friendID":"a","status":7})",
        R"(IMRequestFriendStatus:{"friendID":"a","status":0})",
        R"(IMRequestFriendStatus:{"friendID":"bob","status":0})",
        R"(IMFriendMute:{"friendID":"bob","isMute":true})",
        R"(IMFriendMessagesDelete:{"friendID":"bob","deleteTime":"77"})",
        R"(IMRequestPushNotificationSetting:{"state":1})",
    };
    ASSERT_TRUE(ws.WaitForTexts(static_cast<int>(expected.size())));
    // Gives a frame too many the time to arrive, so the comparison also catches texts that should
    // not have been sent.
    RunFrames(5, 0.0);
    EXPECT_EQ(ws.Texts(), expected);
    EXPECT_TRUE(log.Contains("Inbox : a club invitation needs a numeric club id, not \"abc\""));
    EXPECT_FALSE(log.Contains("SECRET-ROOM"));
    EXPECT_FALSE(inbox->GetFriendById("bob")->isMute);   // until the server answers
}

TEST_F(InboxDispatch, NothingIsSentWithoutSignInAndNoInternetOpensTheDialog) {
    Welcomed();
    ws.ClearRecords();
    // Without a token "a" is not sent, and without internet "b" opens the dialog instead. Neither
    // is kept for later, so "c" goes out alone.
    ConfigFile::SetUserToken("");
    inbox->AddFriend("a");
    ConfigFile::SetUserToken(kToken);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    inbox->AddFriend("b");
    ASSERT_TRUE(GuiManager::lastMsg);
    EXPECT_NE(GuiManager::lastMsg->name().find("ConnectThenTryAgain"), std::string::npos);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    inbox->AddFriend("c");
    ASSERT_TRUE(ws.WaitForTexts(1));
    RunFrames(5, 0.0);
    EXPECT_EQ(ws.Texts(), std::vector<std::string>{R"(IMRequestFriendStatus:{"friendID":"c","status":1})"});
}

TEST_F(InboxDispatch, RoomNoticesAndDeleteFriendChatStartAnew) {
    Welcomed();
    inbox->OnRoomJoined("R9");
    inbox->OnRoomLeft();
    // Both notices are on their way: wait a text at a time until they are in.
    for (int n = static_cast<int>(ws.Texts().size()) + 1; FramesOf("IMFriendRoomStatus").size() < 2; ++n)
        ASSERT_TRUE(ws.WaitForTexts(n)) << "the room notices did not arrive";
    Deliver(Msg("100", "bob"));
    auto bob = inbox->GetFriendById("bob");
    EXPECT_EQ(bob->lastWriteTime(), "100");
    // Clears the local chat as well and sets the write time back to "0", so the message that
    // follows is the only one loaded.
    inbox->DeleteFriendChat("bob", bob->lastNewMsgTime());
    EXPECT_EQ(bob->lastWriteTime(), "0");
    Deliver(Msg("200", "bob"));
    EXPECT_EQ(bob->LoadOldMessages().size(), 1u);
    RunFrames(3, 0.0);
    const auto rooms = FramesOf("IMFriendRoomStatus");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0], R"({"friendID":"me","roomID":"R9"})");
    EXPECT_EQ(rooms[1], R"({"friendID":"me","roomID":""})");
}
