// The social screens' logic on small object trees: the invite tab's paging (the previous
// button at the first page stays there), ticks that survive pages, the friends' scores list's
// drag arithmetic (whole cells counted at once, a cell height of 0 scrolling nothing), its
// blank rows and scroll bar, and the graph replies' readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UITexture.h"
#include "social/FacebookButton.h"
#include "social/FacebookInviteUI.h"
#include "social/FacebookLeaderboardUI.h"
#include "social/FacebookUtil.h"
#include "core/Debug.h"
#include "support/EngineFixture.h"
#include "ui/UICheckboxDynamic.h"

namespace {

using engine::GameObject;

// Friend i gets the id 1000 + i and the name "Person i", so an expected row text gives away the
// list index behind it. No score is set.
FacebookFriendList People(int n) {
    FacebookFriendList out;
    for (int i = 0; i < n; ++i) out.push_back(MakeFacebookFriend(std::to_string(1000 + i), "Person " + std::to_string(i)));
    return out;
}

// Builds an invite tab with its two buttons, a page label and 28 rows, which is one full page.
// Debug::Enable is static and outlives a test, so TearDown switches it off again.
class SocialScreens : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        GameObject* tab = GameObject::Create("InviteTab");
        invite = tab->AddComponent<FacebookInviteUI>();
        invite->prevButton = GameObject::Create("Prev");
        invite->nextButton = GameObject::Create("Next");
        invite->pageLabel = GameObject::Create("Page")->AddComponent<engine::UILabel>();
        for (int k = 0; k < 28; ++k) {
            GameObject* go = GameObject::Create("Row" + std::to_string(k));
            go->transform()->SetParent(tab->transform());
            auto* row = go->AddComponent<FacebookFriendItemUI>();
            row->name = GameObject::Create("Name")->AddComponent<engine::UILabel>();
            auto* box = go->AddComponent<UICheckboxDynamic>();
            // The checkbox reports a click by calling OnCheckBoxClicked on the row's own object.
            // This is the way by which a click in the tests reaches the tab's selectedFriends.
            box->target = go;
            box->functionName = "OnCheckBoxClicked";
            box->useDefault = false;
            row->checkbox = box;
            invite->friendsUI.emplace_back(row);
        }
        RunFrames(1);
    }
    int ActiveRows() const {
        int n = 0;
        for (const auto& row : invite->friendsUI) n += row->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    std::string Label() const { return invite->pageLabel->text(); }

    void TearDown() override {
        Debug::Enable = false;
        EngineFixture::TearDown();
    }

    FacebookInviteUI* invite = nullptr;
};

TEST_F(SocialScreens, PagesOfTwentyEightWithTheirLabelsAndButtons) {
    struct Case {
        int friends, page;
        const char* label;
        int rows;
        bool prev, next;
    };
    // The label is currentPage + 1 over the friends divided by 28, rounded up. 29 friends make two
    // pages, the second with 29 - 28 = 1 row. No friends give zero pages but still "1 / 0". Page
    // index 1 of 10 friends lies past the end: it shows no rows and leaves only the way back.
    const std::vector<Case> cases = {
        {28, 0, "1 / 1", 28, false, false}, {29, 0, "1 / 2", 28, false, true}, {29, 1, "2 / 2", 1, true, false},
        {0, 0, "1 / 0", 0, false, false},   {10, 1, "2 / 1", 0, true, false},
    };
    for (const auto& c : cases) {
        invite->invitableFriends = People(c.friends);
        invite->currentPage = c.page;
        invite->showFriends(&invite->invitableFriends);
        EXPECT_EQ(Label(), c.label) << c.friends << " page " << c.page;
        EXPECT_EQ(ActiveRows(), c.rows) << c.friends << " page " << c.page;
        EXPECT_EQ(invite->prevButton->activeSelf(), c.prev) << c.label;
        EXPECT_EQ(invite->nextButton->activeSelf(), c.next) << c.label;
    }
    invite->showFriends(nullptr);
    EXPECT_TRUE(log.Contains("friends list is empty"));
}

TEST_F(SocialScreens, PreviousAtTheFirstPageStaysThereAndTicksSurvivePages) {
    invite->invitableFriends = People(40);
    invite->currentPage = 0;
    // The page index does not fall below 0, yet the call still fills the page: the label and row 0
    // checked below were not set by any earlier showFriends in this test.
    invite->OnPrev();
    EXPECT_EQ(invite->currentPage, 0);
    EXPECT_EQ(Label(), "1 / 2");
    EXPECT_EQ(invite->friendsUI[0]->friend_, invite->invitableFriends[0]);

    // A tick by a click, then select all: the whole list, also the next page's rows.
    invite->friendsUI[3]->checkbox->OnClick();
    ASSERT_EQ(invite->selectedFriends.size(), 1u);
    EXPECT_EQ(invite->selectedFriends[0], invite->invitableFriends[3]);
    invite->friendsUI[3]->checkbox->OnClick();
    EXPECT_TRUE(invite->selectedFriends.empty());
    // Selecting all works on the friends list and not on the visible rows, so 40 are selected
    // while only 28 are on screen.
    invite->SelectAll();
    EXPECT_EQ(invite->selectedFriends.size(), 40u);
    invite->OnNext();
    // The second page holds 40 - 28 = 12 friends. The row objects are reused between pages, so
    // each tick has to be set again from selectedFriends when a page is filled.
    EXPECT_EQ(ActiveRows(), 12);
    for (int k = 0; k < 12; ++k) EXPECT_TRUE(invite->friendsUI[static_cast<std::size_t>(k)]->Checked()) << k;
    invite->SelectNone();
    EXPECT_TRUE(invite->selectedFriends.empty());
    invite->OnPrev();
    // Row 0 was ticked when this page was last shown; a stale tick here would mean that turning
    // the page does not refresh the checkbox.
    EXPECT_FALSE(invite->friendsUI[0]->Checked());
}

TEST_F(SocialScreens, TheButtonBeforeTheClientIsReadyOnlyLogs) {
    FacebookButton::Press(FacebookButton::kScreen);
    EXPECT_TRUE(log.Contains("Facebook still not initialized "));
}

// ---- the friends' scores list

class FriendsLeaderboard : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
    }
    void TearDown() override {
        Debug::Enable = false;
        EngineFixture::TearDown();
    }
    // Makes a fresh list with five visible rows and one spare, six in all, and runs a frame so
    // that the rows are filled before the test looks at them. A second call replaces the list and
    // rows members, so anything attached to the former list must be attached again.
    void Build(int items, float cell = 64.0f) {
        rows.clear();
        GameObject* go = GameObject::Create("List");
        list = go->AddComponent<FacebookLeaderboardUI>();
        list->rowsCount = 5;
        list->cellSize = {400.0f, cell};
        // From here on this local hides the member vector of the same name, which is why the rows
        // are stored through this->rows.
        GameObject* rows = GameObject::Create("Rows");
        rows->transform()->SetParent(go->transform());
        list->scrollingObj = rows->transform();
        list->facebookFriends = People(items);
        for (int k = 0; k < 6; ++k) {
            GameObject* r = GameObject::Create("Row" + std::to_string(k));
            r->transform()->SetParent(rows->transform());
            r->AddComponent<engine::UIBoxCollider>();
            auto* row = r->AddComponent<FacebookFriendLeaderboardUI>();
            row->draggableCamera = list;
            row->nameLabel = GameObject::Create("Name")->AddComponent<engine::UILabel>();
            row->scoreLabel = GameObject::Create("Score")->AddComponent<engine::UILabel>();
            row->face = GameObject::Create("Face")->AddComponent<engine::UITexture>();
            row->backTexture = GameObject::Create("Back");
            this->rows.push_back(row);
        }
        RunFrames(1);
    }
    // The part of a drag that is not yet counted as whole cells; the whole cells are in
    // list->index.
    float Offset() const { return list->scrollingObj->localPosition().y; }

    FacebookLeaderboardUI* list = nullptr;
    std::vector<FacebookFriendLeaderboardUI*> rows;
};

TEST_F(FriendsLeaderboard, DragsCountWholeCellsAndKeepWithinTheList) {
    constexpr float c = 64.0f;
    struct Case {
        int count;
        int index;
        float from, dy;
        int wantIndex;
        float wantOffset;
    };
    const std::vector<Case> cases = {
        {5, 0, 0.0f, 300.0f, 0, 0.0f},           // five or fewer never scroll
        {8, 0, 0.0f, -40.0f, 0, 0.0f},           // not above the top
        {8, 0, 0.0f, 2.5f * c, 2, 0.5f * c},     // two and a half cells up from 0
        {8, 0, 0.0f, 10.0f * c, 3, 0.0f},        // not below the bottom
        {8, 3, 0.0f, 20.0f, 3, 0.0f},
        {8, 3, 0.0f, -1.5f * c, 2, -0.5f * c},
        {100, 0, 0.0f, 1.0e7f * c, 95, 0.0f},    // a huge drag: one count, not a cell at a time
        {100, 50, 0.0f, c, 50, c},               // exactly one cell stays in the offset
    };
    for (const auto& k : cases) {
        // Step works on numbers alone, so no list is built. It takes the summed offset and returns
        // the new index with what remains: 2.5 cells from index 0 give index 2 and 32 units, and
        // -1.5 cells from index 3 give index 2 and -32. The index stops at count - 5, so 3 for 8
        // items and 95 for 100, with the remainder set to 0.
        const auto s = FacebookLeaderboardUI::Step(k.from + k.dy, k.index, c, k.count, 5);
        EXPECT_EQ(s.index, k.wantIndex) << k.count << " " << k.dy;
        EXPECT_FLOAT_EQ(s.offset, k.wantOffset) << k.count << " " << k.dy;
    }
}

TEST_F(FriendsLeaderboard, RowsBeyondTheItemsAreBlankAndTheBarFollowsTheIndex) {
    Build(8);
    list->count = 8;
    list->Drag(0.0f, 2.5f * 64.0f);
    EXPECT_EQ(list->index, 2);
    EXPECT_FLOAT_EQ(Offset(), 32.0f);
    // Row 0 is the spare above: item index - 1.
    EXPECT_EQ(rows[0]->nameLabel->text(), "Person 1");
    // Row k shows item index + k - 1. At index 2 the six rows therefore hold items 1 to 6, and at
    // index 3 the last row reaches item 7, the final one of eight.
    EXPECT_EQ(rows[5]->nameLabel->text(), "Person 6");
    list->Drag(0.0f, 10.0f * 64.0f);
    EXPECT_EQ(list->index, 3);
    EXPECT_EQ(rows[5]->nameLabel->text(), "Person 7");

    Build(3);
    EXPECT_EQ(rows[0]->nameLabel->text(), "");
    EXPECT_EQ(rows[1]->scoreLabel->text(), "0");
    // With three items at index 0, row 0 maps to item -1 and rows 4 and 5 to items 3 and 4, none
    // of which exist. Rows 1 to 3 hold the real items.
    for (int k : {0, 4, 5}) {
        EXPECT_EQ(rows[static_cast<std::size_t>(k)]->nameLabel->text(), "") << k;
        EXPECT_FALSE(rows[static_cast<std::size_t>(k)]->backTexture->activeSelf()) << k;
        // A blank row loses its collider along with its background, so it leaves nothing for the
        // pointer to hit.
        EXPECT_FALSE(rows[static_cast<std::size_t>(k)]->GetComponent<engine::UIBoxCollider>()->enabled()) << k;
    }
}

TEST_F(FriendsLeaderboard, ACellHeightOfZeroScrollsNothingAndIsLoggedOnce) {
    // With a height of 0 a distance cannot be turned into a number of cells, so both drags must
    // leave index and offset alone. Two drags but one log line show that the message is not
    // repeated for every movement.
    Build(20, 0.0f);
    list->count = 20;
    list->Drag(0.0f, 500.0f);
    list->Drag(0.0f, -500.0f);
    EXPECT_EQ(list->index, 0);
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
    EXPECT_EQ(log.CountContaining("the cell height is not positive"), 1);
}

TEST_F(FriendsLeaderboard, TheScrollBarShowsTheShareAndThePlace) {
    Build(10);
    GameObject* bar = GameObject::Create("Bar");
    list->scrollbar = bar->AddComponent<engine::UIScrollBar>();
    list->count = 10;
    RunSeconds(1.5);   // past the first second the bar goes straight to its place
    list->Drag(0.0f, 3.2f * 64.0f);
    // The size is the visible share, 5 rows of 10 items. The place is the index over the last
    // index, 3 / (10 - 5); the extra 0.2 of a cell does not count.
    EXPECT_FLOAT_EQ(list->scrollbar->barSize(), 0.5f);
    EXPECT_FLOAT_EQ(list->scrollbar->scrollValue(), 3.0f / 5.0f);
    Build(4);
    // Build made a new list, so the bar from before is attached to it. Four items fit into five
    // rows: the size is held at 1 instead of 5 / 4, and the place is 0 although 4 - 5 is negative.
    list->scrollbar = bar->GetComponent<engine::UIScrollBar>();
    list->updateLeaderboard();
    EXPECT_FLOAT_EQ(list->scrollbar->barSize(), 1.0f);
    EXPECT_FLOAT_EQ(list->scrollbar->scrollValue(), 0.0f);
}

// ---- the readers

TEST(FacebookManagerReaders, BadEntriesAreDroppedAndLoggedTheOthersKept) {
    const std::string scores = R"({"data": [
        {"score": 10, "user": {"name": "Ann", "id": "1"}},
        {"score": "12", "user": {"name": "Bad", "id": "2"}},
        {"score": 3, "user": "nobody"},
        {"score": 7.5, "user": {"name": "Half", "id": "3"}},
        {"score": 5, "user": {"id": "4"}},
        17,
        {"score": -4, "user": {"name": "Bob", "id": "5"}}]})";
    const auto list = FBUtil::DeserializeScores(scores);
    // Of seven entries only Ann and Bob remain. The others have a score given as text, a user that
    // is no object, a fractional score, a missing name, or are a bare number. A negative score is
    // valid.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->FBName, "Ann");
    EXPECT_EQ(list[0]->Score, 10);
    EXPECT_EQ(list[1]->Score, -4);
    EXPECT_TRUE(FBUtil::DeserializeScores("{}").empty());
    EXPECT_TRUE(FBUtil::DeserializeScores("not json").empty());

    // Photo addresses are put together while the friends are read, so the base has to be set
    // first. It is static and is cleared at the end for the tests that follow.
    FBUtil::graphBase = "http://g/";
    const auto friends = FBUtil::DeserializeJSONFriends(R"({"friends": {"data": [{"name": "A", "id": "9"}, {"id": "8"}]}})");
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0]->FBPhotoUrl, "http://g/9/picture");
    EXPECT_TRUE(FBUtil::DeserializeJSONFriends(R"({"id": "1"})").empty());

    const auto invitable = FBUtil::DeserializeInvitableFriends(
        R"({"invitable_friends": {"data": [{"name": "A", "id": "1", "picture": {"data": {"url": "http://p"}}}, {"name": "B", "id": "2"}]}})");
    ASSERT_EQ(invitable.size(), 2u);
    EXPECT_EQ(invitable[0]->FBPhotoUrl, "http://p");
    // A missing picture does not cost the entry its place; only the photo address stays empty.
    EXPECT_EQ(invitable[1]->FBPhotoUrl, "");

    EXPECT_EQ(FBUtil::DeserializeJSONProfile(R"({"name": "Me"})").at("name"), "Me");
    EXPECT_TRUE(FBUtil::DeserializeJSONProfile("[").empty());
    // Recipients that are not text, here the number 4, are passed over. An empty "to" still gives
    // a list with no members, while text that cannot be parsed gives no value at all, so callers
    // can tell the two apart.
    EXPECT_EQ(FBUtil::DeserializeInvitation(R"({"request": "1", "to": ["3", 4, "5"]})"), (std::vector<std::string>{"3", "5"}));
    EXPECT_EQ(FBUtil::DeserializeInvitation(R"({"request": "1", "to": []})"), std::vector<std::string>{});
    EXPECT_FALSE(FBUtil::DeserializeInvitation("oops"));
    EXPECT_EQ(FBUtil::GetPictureURL("42"), "http://g/42/picture?width=50&height=50");
    EXPECT_EQ(FBUtil::GetPictureURL("42", 128, 128), "http://g/42/picture?width=128&height=128");
    FBUtil::graphBase.clear();
}

} // namespace
