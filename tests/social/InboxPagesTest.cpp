// The inbox's list pages on the loopback inbox server: which contacts each page lists, the
// order of their rows, the rows' binding, a page without a client; the invitation flood.
#include "social/InboxFixture.h"

#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "social/FriendsPage.h"
#include "social/IMResponeFriend.h"
#include "social/InboxHandler.h"
#include "social/InboxItem.h"
#include "social/InboxUIHandler.h"
#include "startup/PlayerConfig.h"
#include "ui/Message.h"

namespace {

// The list is comma-separated JSON objects without the brackets, put in as it stands.
std::string FriendsFrame(const std::string& list) { return R"(IMResponeFriends:{"friends":[)" + list + "]}"; }
// The sender's id serves as the name too, and the time is repeated in the text, so messages can be
// told apart.
std::string MessageFrame(const std::string& time, const std::string& from) {
    return R"(IMMessage:{"time":")" + time + R"(","userID":")" + from + R"(","name":")" + from + R"(","to":"me","message":"hi )" +
           time + R"("})";
}

// Keeps the page's order. An entry without an id becomes an empty string, so it still shows up in
// a comparison.
std::vector<std::string> Ids(const InboxHandler& page) {
    std::vector<std::string> out;
    for (const auto& f : page.friends) out.push_back(f->friendID.value_or(""));
    return out;
}

class InboxPages : public InboxFixture {
protected:
    // A page with rows of its own (no scrolling list: the rows are its children).
    template <class Page>
    Page* MakePage(const std::string& name, int rows = 5) {
        auto* go = engine::GameObject::Create(name);
        // Inactive while it is put together, so the rows and fields such as defaultMsg are there
        // before the test switches the page on.
        go->SetActive(false);
        auto* page = go->AddComponent<Page>();
        for (int i = 0; i < rows; ++i) {
            auto* row = engine::GameObject::Create(name + "Row" + std::to_string(i));
            row->transform()->SetParent(go->transform(), false);
            row->AddComponent<InboxItem>();
        }
        return page;
    }
    // Gives one contact per relation: amy is a friend (2), sam a stranger (0), rex has sent a
    // request (4) and bea is blocked (7). The tests rely on these ids and statuses.
    void Welcomed() {
        LoggedIn();
        Deliver(R"(IMWelcome:{"time":"5000","server":"s"})");
        Deliver(FriendsFrame(R"({"friendID":"amy","name":"Amy","status":2},{"friendID":"sam","name":"Sam","status":0},)"
                             R"({"friendID":"rex","name":"Rex","status":4},{"friendID":"bea","name":"Bea","status":7})"));
    }
};

TEST_F(InboxPages, EachRelationLandsOnItsPageAndANoticeMovesAContact) {
    Welcomed();
    // A message is what puts sam among the conversations, since a stranger is on no other page.
    // The one from bea shows that a blocked sender stays out even with messages, while amy has
    // none and is not listed there either.
    Deliver({MessageFrame("200", "sam"), MessageFrame("300", "bea")});
    auto* conversations = MakePage<InboxPage>("Conversations");
    auto* friends = MakePage<FriendsPage>("Friends");
    auto* requests = MakePage<FriendRequestsPage>("Requests");
    auto* blocked = MakePage<BlockListPage>("Blocked");
    for (InboxHandler* page : std::initializer_list<InboxHandler*>{conversations, friends, requests, blocked})
        page->gameObject()->SetActive(true);
    RunFrames(2, 0.0);
    EXPECT_EQ(Ids(*friends), std::vector<std::string>{"amy"});
    EXPECT_EQ(Ids(*requests), std::vector<std::string>{"rex"});
    EXPECT_EQ(Ids(*blocked), std::vector<std::string>{"bea"});
    EXPECT_EQ(Ids(*conversations), std::vector<std::string>{"sam"}) << "a stranger with messages; the blocked player left out";

    // The request accepted: off the requests page and on the friends page on that one notice.
    Deliver(R"(IMFriendStatus:{"friendID":"rex","status":5})");
    RunFrames(1, 0.0);
    EXPECT_TRUE(requests->friends.empty());
    // Only the number is checked, as neither contact has a message to order them by.
    EXPECT_EQ(Ids(*friends).size(), 2u);
    // The friends page's rows: the first above the view (unbound), then the entries.
    const auto rows = friends->gameObject()->GetComponentsInChildren<InboxItem>(true);
    // Five rows for two friends: a bound row's index is its position less one, so rows 1 and 2
    // carry entries 0 and 1, and row 3 would be entry 2, which does not exist.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]->itemIndex, -1);
    EXPECT_FALSE(rows[0]->friendInfo);
    EXPECT_EQ(rows[1]->itemIndex, 0);
    EXPECT_EQ(rows[2]->itemIndex, 1);
    EXPECT_EQ(rows[3]->itemIndex, -1);
    EXPECT_EQ(rows[1]->transform()->localScale().y, 1.0f);
    EXPECT_EQ(rows[3]->transform()->localScale().y, 0.0f) << "past the end: collapsed";
}

TEST_F(InboxPages, ConversationsGoNewestFirstAndEqualTimesKeepTheirOrder) {
    Welcomed();
    // This second list adds to the first one: amy is not in it but still appears below, which
    // makes three friends.
    Deliver(FriendsFrame(R"({"friendID":"kim","name":"Kim","status":2},{"friendID":"lee","name":"Lee","status":2})"));
    // Two messages share the time 200, so the sort has a tie to deal with; amy's 100 is the
    // oldest.
    Deliver({MessageFrame("100", "amy"), MessageFrame("200", "kim"), MessageFrame("200", "lee")});
    auto* friends = MakePage<FriendsPage>("Friends");
    friends->gameObject()->SetActive(true);
    RunFrames(1, 0.0);
    const auto order = Ids(*friends);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[2], "amy") << "the oldest conversation last";
    // Which of the tied two comes first is left open. The test only asks that a refresh does not
    // swap them.
    const std::vector<std::string> first{order[0], order[1]};
    friends->Refresh();
    EXPECT_EQ((std::vector<std::string>{Ids(*friends)[0], Ids(*friends)[1]}), first) << "equal times keep their order";
}

TEST_F(InboxPages, SortFriendsPutsOnlineContactsFirstAndKeepsTheOrderAmongEquals) {
    InboxManager::FriendList list;
    for (auto [id, online] : {std::pair{"a", false}, {"b", true}, {"c", false}, {"d", true}}) {
        auto f = std::make_shared<IMResponeFriend>();
        f->friendID = id;
        f->isOnline = online;
        list.push_back(f);
    }
    InboxManager::SortFriends(list);
    std::string order;
    for (const auto& f : list) order += f->friendID.value_or("");
    // The online b and d move ahead, then the offline a and c, each pair in the order it was
    // added. An unstable sort could fail here.
    EXPECT_EQ(order, "bdac");
}

TEST_F(InboxPages, APageWithoutAClientStaysEmptyAndFillsFromTheEventsLater) {
    auto* friends = MakePage<FriendsPage>("Friends");
    auto* note = engine::GameObject::Create("Note");
    friends->defaultMsg = note;
    friends->gameObject()->SetActive(true);
    RunFrames(1, 0.0);
    EXPECT_TRUE(friends->friends.empty());
    EXPECT_TRUE(note->activeSelf()) << "the empty note";
    EXPECT_FALSE(log.Contains("VIRTUAL"));
    auto amy = std::make_shared<IMResponeFriend>();
    amy->friendID = "amy";
    amy->status = STATUS_SEND_ACCEPTED;
    // Raised by hand, with no client in the scene, so the page can only have the contact from its
    // own subscription to the event.
    InboxManager::OnReceiveIMFriends.Raise(InboxManager::FriendList{amy});
    RunFrames(1, 0.0);
    EXPECT_EQ(Ids(*friends), std::vector<std::string>{"amy"});
    EXPECT_FALSE(note->activeSelf());
}

TEST_F(InboxPages, AFloodOfInvitationsLeavesOneConfirmationNamingTheLastSender) {
    Welcomed();
    std::vector<std::string> frames;
    // Senders run from p0 to p199, so the last one is Sender199. Deliver waits for all 200 before
    // the dialogs are counted.
    for (int i = 0; i < 200; ++i)
        frames.push_back(R"(IMInvitation:{"senderId":"p)" + std::to_string(i) + R"(","senderName":"Sender)" + std::to_string(i) +
                         R"(","roomId":"R","roomPassword":""})");
    Deliver(frames);
    const auto dialogs = engine::FindObjectsOfType<Message>();
    ASSERT_EQ(dialogs.size(), 1u);
    bool named = false;
    // Any label in the dialog may carry the name, inactive ones included, so the test does not
    // depend on the layout.
    for (auto* label : dialogs[0]->gameObject()->GetComponentsInChildren<engine::UILabel>(true))
        named = named || label->text().find("Sender199") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(log.Contains("replaced the one shown"));
}

TEST_F(InboxPages, ABannedOrSignedOutPlayerGetsNoScreen) {
    Welcomed();
    auto* root = engine::GameObject::Create("InboxSystem");
    auto* handler = root->AddComponent<InboxUIHandler>();
    auto* camera = engine::GameObject::Create("guiCamera");
    camera->transform()->SetParent(root->transform(), false);
    // Starts switched off, so that an active camera at the end must come from Show.
    camera->SetActive(false);
    handler->guiCamera = camera;

    PlayerConfig::isBanned = true;
    PlayerConfig::message = "Banned for testing";
    handler->Show();
    // Six frames of 0.05 seconds, enough game time for a screen that opens a little after Show to
    // appear if it were going to.
    RunSeconds(0.3, 0.05);
    EXPECT_FALSE(InboxUIHandler::isVisible);
    EXPECT_FALSE(camera->activeSelf());
    ASSERT_TRUE(GuiManager::lastMsg) << "the ban dialog";
    // The ban is static state and the dialog stays up, so both are cleared before the signed-out
    // case, which must be refused for its own reason.
    PlayerConfig::ResetForTests();
    GuiManager::DestroyLastMessage();

    platform::GamesPlatform::SignOut();
    handler->Show();
    RunSeconds(0.3, 0.05);
    EXPECT_FALSE(InboxUIHandler::isVisible) << "the sign-in comes first";

    // The same handler now opens, which shows that the two refusals came from the ban and the
    // missing sign-in and not from the way the objects were set up.
    platform::GamesPlatform::SignInNow();
    handler->Show();
    RunSeconds(0.3, 0.05);
    EXPECT_TRUE(InboxUIHandler::isVisible);
    EXPECT_TRUE(camera->activeSelf());
    handler->OnBack();
    EXPECT_FALSE(InboxUIHandler::isVisible);
}

} // namespace
