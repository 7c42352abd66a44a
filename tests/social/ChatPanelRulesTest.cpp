// The chat panel's rules: what a typed line sends, what the message list shows and in what
// order, and how its rows scroll.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollBar.h"
#include "social/ChatIcon.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/ChatRoom.h"
#include "social/ChatView.h"
#include "core/EncryptedPlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

// The limit counts characters, not bytes: with a limit of 3, "ab", the car and "cd" become "ab"
// and the car, six bytes in all. A limit of 0 means no cut. Outside a game a line break inside the
// text becomes a space. In a game the break stays and the limit is not applied, so 300 characters
// pass a limit of 100.
TEST(ChatLineToSend, TrimsJoinsLinesAndCutsWholeCharacters) {
    const std::string car = "\xF0\x9F\x9A\x97";   // one character of four bytes
    struct Case {
        std::string typed;
        int maxChars;
        bool inGame;
        std::string sent;
    } cases[] = {
        {std::string(300, 'x'), 100, false, std::string(100, 'x')},
        {"  \n \n  ", 100, false, ""},
        {"two\nwords", 100, false, "two words"},
        {"two\nwords", 100, true, "two\nwords"},
        {"  hi  ", 0, false, "hi"},
        {"ab" + car + "cd", 3, false, "ab" + car},
        {std::string(300, 'x'), 100, true, std::string(300, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(ChatRoom::LineToSend(c.typed, c.maxChars, c.inGame), c.sent) << c.typed;
}

// A code is cut when it is [-] or six hex digits in brackets. "[#FFFFF]" has six characters but #
// is no hex digit, and "[abc]" is too short, so both stay in the name, as does a bracket that is
// never closed.
TEST(ChatIconNames, ColourCodesAreCutFromNamesAndOnlyThose) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {{"[FF0000]Bob[-]", "Bob"}, {"[ffffff]Ann", "Ann"}, {"[#FFFFF]Joe", "[#FFFFF]Joe"}, {"[abc]x", "[abc]x"},
                 {"a[b", "a[b"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(ChatIcon::WithoutColourCodes(c.name), c.shown) << c.name;
}

// Exactly 50 Latin letters stay as they are; the 51st brings the cut and the " ... " ending.
// Thirty Arabic letters are cut to 25, yet 51 emoji are cut to 50, which is 200 bytes. The limit
// is therefore neither a plain byte count nor one character count for every script.
TEST(ChatIconShortText, LongLinesShowTheirFirstCharactersWhole) {
    std::string arabic30, arabic25;
    for (int i = 0; i < 30; ++i) arabic30 += "\xD8\xB3";   // seen, two bytes a letter
    for (int i = 0; i < 25; ++i) arabic25 += "\xD8\xB3";
    std::string emoji;
    for (int i = 0; i < 51; ++i) emoji += "\xF0\x9F\x9A\x97";
    struct Case {
        std::string text, shown;
    } cases[] = {
        {std::string(60, 'e'), std::string(50, 'e') + " ... "},
        {std::string(50, 'e'), std::string(50, 'e')},
        {arabic30, arabic25 + " ... "},
        {emoji, emoji.substr(0, 50 * 4) + " ... "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ChatIcon::ShortText(c.text), c.shown) << c.text;
}

// A view with three rows, so a fourth visible line already makes it scroll. Each row carries just
// the parts these tests read: the icon, its label and its mute button.
class ChatViewRows : public EngineFixture {
protected:
    ChatManager* chat = nullptr;
    ChatView* view = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        ChatManager::ResetForTests();
        chat = engine::GameObject::Create("ChatManager")->AddComponent<ChatManager>();
        chat->SetEnabled(false);   // no connection: the rules alone
        view = engine::GameObject::Create("ChatView")->AddComponent<ChatView>();
        for (int i = 0; i < 3; ++i) {
            auto* row = engine::GameObject::Create("Row" + std::to_string(i));
            row->transform()->SetParent(view->transform());
            auto* icon = row->AddComponent<ChatIcon>();
            icon->messageLabel = row->AddComponent<engine::UILabel>();
            auto* mute = engine::GameObject::Create("Mute");
            mute->transform()->SetParent(row->transform());
            icon->muteButton = mute;
            view->rows.emplace_back(icon);
        }
    }
    void TearDown() override {
        ChatManager::ResetForTests();
        EngineFixture::TearDown();
    }
    static std::shared_ptr<MessageClass> Line(const std::string& sender, const std::string& text) {
        auto line = std::make_shared<ChatMessage>();
        // An empty sender leaves SenderId unset instead of storing an empty id; that is how a test
        // makes a senderless line.
        if (!sender.empty()) line->SenderId = sender;
        line->SenderName = sender;
        line->Message = text;
        // Marks the line as decoded, since no worker handles lines made here.
        line->SetIsLoaded(true);
        return line;
    }
    // Reads the rows from top to bottom and writes "-" for a hidden one, so one comparison covers
    // both order and visibility.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const auto& r : view->rows)
            out.push_back(r->gameObject()->activeSelf() ? r->message : "-");
        return out;
    }
};

TEST_F(ChatViewRows, NewestOnTopWithoutMutedOrSenderlessLinesAndScrollsWithinBounds) {
    // The senderless line is dropped, leaving 1, 2, 3 and 4; three rows show the newest three,
    // with 4 on top.
    view->LoadChat({Line("a", "1"), Line("", "unreadable"), Line("b", "2"), Line("c", "3"), Line("a", "4")});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"4", "3", "2"}));
    struct Step {
        float dy;
        std::vector<std::string> rows;
    } steps[] = {{1, {"3", "2", "1"}}, {5, {"3", "2", "1"}}, {-9, {"4", "3", "2"}}};
    // Each drag starts where the last one ended. With four lines and three rows there is one step
    // of travel: 1 reaches the oldest line, 5 cannot go further, and -9 stops at the newest.
    for (const auto& s : steps) {
        view->Drag(0, s.dy);
        EXPECT_EQ(Rows(), s.rows) << s.dy;
    }
    chat->DoMute("a");
    view->Drag(0, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"3", "2", "-"}));
}

TEST_F(ChatViewRows, TheMuteButtonShowsInMuteModeOnOthersLinesOnly) {
    view->ShowMuteButton = true;
    view->LoadChat({Line(ChatManager::OwnId(), "mine"), Line("b", "theirs")});
    EXPECT_TRUE(view->rows[0]->muteButton->activeSelf());    // "theirs", the newest
    EXPECT_FALSE(view->rows[1]->muteButton->activeSelf());   // the player's own
}

// The bar's size is rows over lines, at most 1, and its value is the scroll offset over the lines
// that do not fit. The second LoadChat adds to the first: five lines on three rows give 3 / 5 =
// 0.6, and one step of the two possible gives 0.5.
TEST_F(ChatViewRows, TheScrollBarShowsTheVisibleShareAndThePlace) {
    view->scrollbar = engine::GameObject::Create("Bar")->AddComponent<engine::UIScrollBar>();
    view->LoadChat({Line("a", "1"), Line("b", "2")});
    EXPECT_FLOAT_EQ(view->scrollbar->barSize(), 1.0f);   // all shown: nothing to scroll
    EXPECT_FLOAT_EQ(view->scrollbar->scrollValue(), 0.0f);
    view->LoadChat({Line("c", "3"), Line("d", "4"), Line("e", "5")});
    EXPECT_FLOAT_EQ(view->scrollbar->barSize(), 0.6f);
    struct Step {
        float dy, value;
    } steps[] = {{0, 0.0f}, {1, 0.5f}, {9, 1.0f}, {-1, 0.5f}, {-9, 0.0f}};
    for (const auto& s : steps) {
        view->Drag(0, s.dy);
        EXPECT_FLOAT_EQ(view->scrollbar->scrollValue(), s.value) << s.dy;
    }
}

class ChatRoomModes : public EngineFixture {};

TEST_F(ChatRoomModes, OutsideARoomChallengeIsOfferedNotInviteAndEachHintComesOnce) {
    auto* view = engine::GameObject::Create("ChatView")->AddComponent<ChatView>();
    auto* room = engine::GameObject::Create("ChatRoom")->AddComponent<ChatRoom>();
    room->chatView = view;
    ASSERT_FALSE(ChatRoom::InNetworkRoom());
    // Joins the names of the flags that are on, so two modes on at once would read as "pmmute" and
    // fail the comparison.
    auto mode = [&] {
        return std::string(view->ShowPMButton ? "pm" : "") + (view->ShowMuteButton ? "mute" : "") + (view->ShowInviteButton ? "invite" : "") +
               (view->ShowChallengeButton ? "challenge" : "");
    };
    // The presses run in sequence on one room. Invite is refused here and leaves the mode as it
    // was, first "pm" and later "mute". A second press on challenge returns to "pm". Mute is
    // entered twice, to show that its hint does not come again.
    struct Step {
        void (ChatRoom::*press)();
        const char* mode;
    } steps[] = {{&ChatRoom::ShowInvite, "pm"},     {&ChatRoom::ShowChallenge, "challenge"}, {&ChatRoom::ShowChallenge, "pm"},
                 {&ChatRoom::ShowMute, "mute"},     {&ChatRoom::ShowInvite, "mute"},         {&ChatRoom::ShowPM, "pm"},
                 {&ChatRoom::ShowMute, "mute"}};
    // The capture has to exist before the first press, because asked() counts the lines logged
    // during the presses.
    DebugLogCapture debug;
    for (const auto& s : steps) {
        (room->*s.press)();
        EXPECT_EQ(mode(), s.mode);
    }
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt(ChatRoom::kMuteUsed, 0), 1);
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt(ChatRoom::kChallengeUsed, 0), 1);
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt(ChatRoom::kInviteUsed, 0), 0);   // never allowed here
    // Each how-to dialog was asked for once: made, or without its template logged by name.
    auto asked = [&](const std::string& name) {
        int n = debug.CountContaining("Messages/" + name);
        // Names are matched by their beginning, so an object with a suffix after the dialog's name
        // counts too.
        for (auto* g : engine::AllGameObjects(true)) n += g->name().rfind(name, 0) == 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(asked("HowToUseMute"), 1);
    EXPECT_EQ(asked("HowToUseChallenge"), 1);
    EXPECT_EQ(asked("HowToUseInvite"), 0);
}

TEST_F(ChatViewRows, AViewWithoutRowsAddsNothingAndSaysSo) {
    DebugLogCapture debug;
    // With no rows to write to, LoadChat logs the problem and keeps no line, so Shown() stays
    // empty.
    view->rows.clear();
    view->LoadChat({Line("a", "1")});
    EXPECT_TRUE(debug.Contains("---ATTENTION : CHIDLREN COUNT IS 0"));
    EXPECT_TRUE(view->Shown().empty());
}

} // namespace
