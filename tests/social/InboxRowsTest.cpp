// The inbox's rows on the loopback server: binding, the flag before the picture lookup answers,
// the newest message's preview cut, and the frames each row's actions send.
#include "social/InboxFixture.h"

#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "social/IMResponeFriend.h"
#include "social/InboxItem.h"
#include "ui/UITextureDynamic.h"

namespace {

class InboxRows : public InboxFixture {
protected:
    // The statuses match the rows under test: rex has a request to answer (4), bea is blocked (7)
    // and amy is a friend (2).
    void Welcomed() {
        LoggedIn();
        Deliver(R"(IMWelcome:{"time":"5000","server":"s"})");
        Deliver(R"(IMResponeFriends:{"friends":[{"friendID":"rex","name":"Rex","status":4},{"friendID":"bea","name":"Bea","status":7},)"
                R"({"friendID":"amy","name":"Amy","status":2}]})");
    }
    // Makes a row and wires its preview label and flag by hand, since no prefab fills those fields
    // and the tests read both after Setup.
    template <class Row>
    Row* MakeRow(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        auto* row = go->AddComponent<Row>();
        auto* label = engine::GameObject::Create("preview");
        label->transform()->SetParent(go->transform(), false);
        row->shortMsg = label->AddComponent<engine::UILabel>();
        auto* flag = engine::GameObject::Create("flag");
        flag->transform()->SetParent(go->transform(), false);
        row->flag = flag->AddComponent<UITextureDynamic>();
        return row;
    }
};

TEST_F(InboxRows, TheActionsSendTheirRelationFramesAndACollapsedRowDoesNothing) {
    Welcomed();
    const struct {
        const char* what;
        // Each action builds and binds its own row, then calls the handler by name. The contact is
        // looked up when the action runs, after the friends list has arrived.
        std::function<void()> act;
        const char* frame;
    } cases[] = {
        {"accept a request", [&] { auto* r = MakeRow<FriendRequestInboxItem>("r1"); r->Setup(inbox->GetFriendById("rex"), 0); r->SendMessage("OnAccept"); },
         R"({"friendID":"rex","status":2})"},
        {"refuse a request", [&] { auto* r = MakeRow<FriendRequestInboxItem>("r2"); r->Setup(inbox->GetFriendById("rex"), 0); r->SendMessage("OnDelete"); },
         R"({"friendID":"rex","status":3})"},
        {"unblock at once", [&] { auto* r = MakeRow<BlockInboxItem>("r3"); r->Setup(inbox->GetFriendById("bea"), 0); r->SendMessage("OnDelete"); },
         R"({"friendID":"bea","status":0})"},
    };
    // The number of frames seen before the current action. Waiting for more than this keeps the
    // previous case's frame from passing as the new one; it goes 0, 1, 2 and ends at 3.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        ASSERT_TRUE(Pump([&] { return FramesOf("IMRequestFriendStatus").size() > sent; }));
        EXPECT_EQ(FramesOf("IMRequestFriendStatus").back(), c.frame);
        sent = FramesOf("IMRequestFriendStatus").size();
    }
    auto* collapsed = MakeRow<FriendRequestInboxItem>("r4");
    // No contact and index -1 is how a row past the end of the list is bound.
    collapsed->Setup(nullptr, -1);
    EXPECT_EQ(collapsed->transform()->localScale().y, 0.0f);
    collapsed->SendMessage("OnAccept");
    RunFrames(3, 0.0);
    // Still 3: the collapsed row has no contact to answer, so the accept sends nothing.
    EXPECT_EQ(FramesOf("IMRequestFriendStatus").size(), sent);
}

TEST_F(InboxRows, AnUnknownCountryShowsTheDefaultFlagAndThePreviewIsCutAfterFifteenCharacters) {
    Welcomed();
    const struct {
        // The first text has 15 characters and is shown whole. The second has 16, so its first 15
        // are kept, the exclamation mark is dropped and three dots are added.
        std::string text, shown;
    } cases[] = {{"exactly fifteen", "exactly fifteen"}, {"sixteen letters!", "sixteen letters..."}};
    // Times start above the welcome's 5000 and rise with each message, so the second text is the
    // newest when its row is bound.
    int t = 6000;
    for (const auto& c : cases) {
        Deliver(R"(IMMessage:{"time":")" + std::to_string(t++) + R"(","userID":"amy","name":"Amy","to":"me","message":")" + c.text + R"("})");
        auto* row = MakeRow<InboxItem>("row" + std::to_string(t));
        row->Setup(inbox->GetFriendById("amy"), 0);
        EXPECT_EQ(row->shortMsg->text(), c.shown);
        // No frame runs between Setup and this check, so the row still shows what it set at once.
        // The contact was sent without a country, hence the default flag.
        EXPECT_EQ(row->flag->file, "flags/flag_ZD") << "before the picture lookup answers";
    }
}

} // namespace
