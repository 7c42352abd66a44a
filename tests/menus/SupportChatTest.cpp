// The support chat against a loopback information server: the polled post, the reply's
// intake into lines and rows, the drag through them, the ages, and the unread badge.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/SupportChatScreen.h"
#include "core/WebClientFixture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "menus/SupportChatChecker.h"
#include "menus/SupportChatView.h"
#include "menus/UILabelSupport.h"
#include "multiplayer/NetworkLobby.h"
#include "support/LogCapture.h"
#include "support/WebPump.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"

namespace {

const char* kPost = "/BrimhaltInfo/PostSupport";
const char* kUnread = "/BrimhaltInfo/UnreadSupport";

// Time travels as a string of milliseconds. An empty admin name marks the player's own message,
// and a filled one an answer from support.
nlohmann::json Message(const std::string& text, const std::string& time, const std::string& admin = "") {
    return {{"Message", text}, {"Time", time}, {"AdminName", admin}};
}

// The next poll is due after the given number of seconds; the default of 5 is why tests wait 5.2 s
// for a second one.
std::string Reply(const nlohmann::json& messages, bool reset = false, int next = 5) {
    return nlohmann::json{{"Messages", messages}, {"NextUpdate", next}, {"Reset", reset}, {"Error", ""}}.dump();
}

class SupportChatTest : public WebClientFixture {
protected:
    void SetUp() override {
        WebClientFixture::SetUp();
        content::RegisterSupportChat();
        // In milliseconds, like the message times; the ages on the rows are measured from this
        // fixed moment.
        NetworkLobby::SetServerTime("1700000000000");
    }
    void TearDown() override {
        NetworkLobby::ResetServerTimeForTests();
        WebClientFixture::TearDown();
    }
    // A view over the game's row template, with its input; its first poll answered by reply.
    SupportChatView* MakeView() {
        auto* go = engine::GameObject::Create("SupportView");
        // Kept inactive until the template, row height and input are set, because activation
        // starts the view and it needs all three.
        go->SetActive(false);
        auto* view = go->AddComponent<SupportChatView>();
        rowTemplate = engine::Instantiate(engine::Resources::LoadTemplate("SupportChatIcon"));
        // The template is only copied from; left active it would show as a row of its own.
        rowTemplate->SetActive(false);
        view->iconPrefab = rowTemplate;
        // The row height of 58 is also the unit for the drag distances below.
        view->cellSize = {0.0f, 58.0f, 0.0f};
        auto* input = engine::GameObject::Create("Input");
        view->userInput = input->AddComponent<UIInputDynamic>();
        go->SetActive(true);
        return view;
    }
    // Steps frames at 60 a second: 5.2 s becomes 312 frames.
    void Pump(double seconds) { RunFrames(static_cast<int>(seconds * 60.0)); }
    // Steps frame by frame until the condition holds. The loopback server answers on its own time,
    // so a fixed number of frames would not be enough.
    bool Until(const std::function<bool()>& done) { return StepUntil(*clock, done, 5000, 1.0 / 60.0); }
    engine::GameObject* rowTemplate = nullptr;
};

TEST_F(SupportChatTest, RepliesAreReadAndABadTimeGivesZeroLoggedOnce) {
    DebugLogCapture log;
    // Milliseconds are cut to whole seconds: 1700000000123 gives 1700000000 and -5000 gives -5. A
    // word, or a number too large for 64 bits, gives 0 and leaves the message in place.
    const auto reply = SupportChatView::ReadReply(
        Reply({Message("a", "1700000000123"), Message("b", "soon"), Message("c", "99999999999999999999"),
               Message("d", "-5000")}));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->Messages.size(), 4u);
    EXPECT_EQ(reply->Messages[0].TimeInSeconds, 1700000000);
    EXPECT_EQ(reply->Messages[1].TimeInSeconds, 0);
    EXPECT_EQ(reply->Messages[2].TimeInSeconds, 0);
    EXPECT_EQ(reply->Messages[3].TimeInSeconds, -5);
    // Two of the times are bad, but only one line is logged.
    EXPECT_EQ(log.CountContaining("no whole number"), 1);
    EXPECT_FALSE(SupportChatView::ReadReply("not json"));
    // Valid JSON that is not an object is refused just like broken text.
    EXPECT_FALSE(SupportChatView::ReadReply("[1]"));
    // Absent fields are accepted: the message list is then empty.
    const auto bare = SupportChatView::ReadReply(R"({"NextUpdate": 0})");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->Messages.empty());
    EXPECT_EQ(bare->NextUpdate, 0);
}

// The largest unit that fits is shown, rounded down: 90 s is "1 m" and 3599 s is still "59 m". A
// time ahead of the server's clock counts as zero, which has its own wording, "0 seconds" instead
// of "0 s".
TEST_F(SupportChatTest, AgesAreTheFirstWholeUnit) {
    const std::int64_t now = 1700000000;
    struct Case {
        std::int64_t ago;
        const char* text;
    } cases[] = {{-30, "0 seconds"}, {0, "0 seconds"}, {1, "1 s"},         {59, "59 s"},
                 {90, "1 m"},        {3599, "59 m"}, {3600, "1 h"},        {2 * 86400 + 5, "2 D"},
                 {31 * 86400, "1 M"}, {400 * 86400, "1 Y"}};
    for (const Case& c : cases) EXPECT_EQ(SupportChatIcon::ElapsedText(now, now - c.ago), c.text) << c.ago;
}

TEST_F(SupportChatTest, TheFirstPollAsksFromZeroAndATypedMessageGoesOnceEvenWhenItsPollFails) {
    server.On(kPost, LoopbackReply::Ok(Reply(nlohmann::json::array())));
    SupportChatView* view = MakeView();
    // The request is counted before its reply has been taken in, so the wait also needs
    // downloadingNews to be false.
    ASSERT_TRUE(Until([&] { return server.Count(kPost) == 1 && !view->downloadingNews; }));
    auto first = server.RequestsTo(kPost).front();
    EXPECT_EQ(first.Field("from"), "0");
    EXPECT_FALSE(first.HasField("message"));
    EXPECT_EQ(first.Field("playerName"), "NoName!!");
    EXPECT_EQ(first.Field("userID"), ConfigFile::UserId());
    EXPECT_EQ(view->children.size(), 7u) << "five rows and one above and below";

    // The failure is set up before the send, so that the poll carrying the message is the one that
    // fails.
    server.On(kPost, LoopbackReply::Status(500));
    view->userInput->SetText("Help!");
    view->DoSend();
    // The input is emptied at once, without waiting for the server's answer.
    EXPECT_EQ(view->userInput->text(), "");
    ASSERT_TRUE(Until([&] { return server.Count(kPost) == 2 && !view->downloadingNews; }));
    EXPECT_EQ(server.RequestsTo(kPost)[1].Field("message"), "Help!");
    server.On(kPost, LoopbackReply::Ok(Reply(nlohmann::json::array())));
    // Polling goes on after the failure, and the next request shows whether the message was kept
    // for another try.
    Pump(5.2);
    ASSERT_TRUE(Until([&] { return server.Count(kPost) == 3 && !view->downloadingNews; }));
    EXPECT_FALSE(server.RequestsTo(kPost)[2].HasField("message")) << "a failed message is not sent again";
}

TEST_F(SupportChatTest, MessagesBecomeLinesTheNewestShownAndResetDropsTheOld) {
    nlohmann::json history = nlohmann::json::array();
    // Odd lines come from support and even ones from the player, so both kinds of row appear.
    for (int i = 0; i < 6; ++i) history.push_back(Message("Line " + std::to_string(i), "1699999990000", i % 2 ? "Support" : ""));
    history.push_back(Message("one\ntwo\nthree", "1699999910000", "Support"));
    server.On(kPost, LoopbackReply::Ok(Reply(history)));
    SupportChatView* view = MakeView();
    ASSERT_TRUE(Until([&] { return view->realCount == 7; }));
    // Seven messages, one of them three lines long, make 7 + 2 = 9 lines. realCount counts
    // messages and count counts lines.
    EXPECT_EQ(view->count, 9) << "the three-line answer takes two filler lines";
    ASSERT_TRUE(view->supportMessages.back());
    // Two is the number of lines beyond the first.
    EXPECT_EQ(view->supportMessages.back()->linesCount, 2);
    EXPECT_EQ(view->supportMessages.back()->previewsLines, 0);
    // With nine lines and five rows, the first line shown is 9 - 5 = 4.
    EXPECT_EQ(view->index, view->count - view->rowsCount) << "the newest lines are shown";
    EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 0.0f);
    int shown = 0;
    bool newest = false;
    // Rows can be empty or stand for a filler line, so both are checked before the message is
    // read.
    for (const auto& row : view->children)
        if (row && row->currentSupportmessage) {
            ++shown;
            newest = newest || row->currentSupportmessage->Message == "one\ntwo\nthree";
            // The outgoing marker is shown just for the player's own messages.
            EXPECT_EQ(row->Currect().messageOut->activeSelf(), row->currentSupportmessage->AdminName.empty());
        }
    EXPECT_TRUE(newest);
    EXPECT_GT(shown, 0);
    // The age of the last message: 90 s before the server's time.
    bool aged = false;
    for (const auto& row : view->children)
        if (row && row->currentSupportmessage && row->currentSupportmessage->Message == "one\ntwo\nthree")
            aged = row->Currect().messageTime->TextKey() == "1 m";
    EXPECT_TRUE(aged);

    server.On(kPost, LoopbackReply::Ok(Reply({Message("fresh", "1700000000000"), Message("start", "1700000000000")}, true)));
    Pump(5.2);
    ASSERT_TRUE(Until([&] { return view->realCount == 2; }));
    // The poll asks from the number of messages held, 7, not from the 9 lines they fill.
    EXPECT_EQ(server.RequestsTo(kPost).back().Field("from"), "7");
    EXPECT_EQ(view->count, 2);
    // Two lines are fewer than the five rows, so the index stays at 0 instead of going below it.
    EXPECT_EQ(view->index, 0);
}

// A row holds two layouts, one for each direction, and the message decides which is active; the
// other one's text must be hidden or both would show.
TEST_F(SupportChatTest, AnArabicAnswerIsLaidOutRightToLeft) {
    server.On(kPost, LoopbackReply::Ok(Reply({Message("Hello", "1700000000000"),
                                              Message("\u0634\u0643\u0631\u0627 \u0644\u0643", "1700000000000", "Support")})));
    SupportChatView* view = MakeView();
    ASSERT_TRUE(Until([&] { return view->realCount == 2; }));
    int rightToLeft = 0, leftToRight = 0;
    for (const auto& row : view->children) {
        if (!row || !row->currentSupportmessage) continue;
        // In this data the one Arabic message is also the one from support, so the admin name
        // tells the rows apart.
        const bool arabic = row->currentSupportmessage->AdminName == "Support";
        EXPECT_EQ(row->RightToLeftShown(), arabic) << row->currentSupportmessage->Message;
        EXPECT_TRUE(row->Currect().messageText->gameObject()->activeSelf());
        EXPECT_FALSE((arabic ? row->LeftToRight : row->RightToLeft).messageText->gameObject()->activeSelf());
        ++(arabic ? rightToLeft : leftToRight);
    }
    // The counts make sure that both rows were really seen; the loop alone would also pass with no
    // rows.
    EXPECT_EQ(rightToLeft, 1);
    EXPECT_EQ(leftToRight, 1);
}

TEST_F(SupportChatTest, DragsStayWithinTheLines) {
    server.On(kPost, LoopbackReply::Ok(Reply(nlohmann::json::array())));
    SupportChatView* view = MakeView();
    // The first poll is finished before messages are handed in directly, so that its reply cannot
    // land between the steps.
    ASSERT_TRUE(Until([&] { return server.Count(kPost) == 1 && !view->downloadingNews; }));
    // Few lines: nothing moves.
    SupportChatView::SupportRespond few;
    few.Messages = {SupportMessage{"a", "1", ""}, SupportMessage{"b", "1", "Support"}};
    view->Intake(few);
    view->Drag(0.0f, 300.0f);
    EXPECT_EQ(view->index, 0);
    EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 0.0f);

    SupportChatView::SupportRespond many;
    for (int i = 0; i < 10; ++i) many.Messages.push_back(SupportMessage{"m" + std::to_string(i), "1", ""});
    view->Intake(many);
    ASSERT_EQ(view->count, 12);
    // Two lines from before and ten new ones make 12, and the last five start at 12 - 5 = 7.
    ASSERT_EQ(view->index, 7);
    view->Drag(0.0f, 30.0f);   // at the bottom an upward pull stays at 0
    EXPECT_EQ(view->index, 7);
    EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 0.0f);
    // Three and a half rows down is 203 units; the index moves by the three whole rows, from 7 to
    // 4.
    view->Drag(0.0f, -58.0f * 3.5f);
    EXPECT_EQ(view->index, 4);
    // Twenty rows is far more than the four left above, so both the index and the leftover offset
    // end at 0.
    view->Drag(0.0f, -58.0f * 20.0f);   // at the top a downward drag stops at 0
    EXPECT_EQ(view->index, 0);
    EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 0.0f);

    // A row height of 0 is a content fault: logged once, never a loop.
    DebugLogCapture log;
    view->cellSize.y = 0.0f;
    view->Drag(0.0f, 100.0f);
    view->Drag(0.0f, 100.0f);
    EXPECT_EQ(log.CountContaining("row height"), 1);
}

TEST_F(SupportChatTest, TheBadgeShowsTheUnreadCountAndRestsWhileTheChatIsOpen) {
    server.On(kUnread, LoopbackReply::Ok(R"({"Unread": 3, "NextUpdate": 1, "Error": ""})"));
    auto* holder = engine::GameObject::Create("Badge holder");
    auto* badge = engine::GameObject::Create("Badge");
    badge->transform()->SetParent(holder->transform(), false);
    auto* count = engine::GameObject::Create("Count")->AddComponent<engine::UILabel>();
    count->transform()->SetParent(badge->transform(), false);
    // The checker sits on the holder, above the badge, so hiding the badge does not switch the
    // checker off.
    auto* checker = holder->AddComponent<SupportChatChecker>();
    checker->chatCountLabel = count;
    // The badge is hidden before a first count has arrived.
    EXPECT_FALSE(badge->activeSelf());
    ASSERT_TRUE(Until([&] { return checker->unreadCount == 3; }));
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(count->text(), "3");

    server.On(kPost, LoopbackReply::Ok(Reply(nlohmann::json::array())));
    // With nothing unread from here on, the badge must stay hidden once checks resume.
    server.On(kUnread, LoopbackReply::Ok(R"({"Unread": 0, "NextUpdate": 1, "Error": ""})"));
    SupportChatView* view = MakeView();
    RunFrames(2);
    EXPECT_FALSE(badge->activeSelf()) << "the open chat hides the badge";
    const int checks = server.Count(kUnread);
    // Checks are due a second apart, so three seconds would show some if they were still running.
    Pump(3.0);
    EXPECT_EQ(server.Count(kUnread), checks) << "no checks while the chat is open";
    engine::DestroyImmediate(view->gameObject());
    // Removing the view lets the checks start again. Waiting for the reply to be taken in makes
    // the next line test the new count of 0.
    ASSERT_TRUE(Until([&] { return server.Count(kUnread) > checks && !checker->downloadingNews; }));
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(SupportChatTest, TheOlderLabelShowsTheNewestMessageAndSendsItsQuestionOnce) {
    // The reply lists the newest message first, and the label shows that one.
    server.On("/BrimhaltInfo/get_news.jsp",
              LoopbackReply::Ok(R"({"News": "x", "SupportMessages": [{"Text": "Newest", "Time": "1", "IsAdmin": true},)"
                                R"( {"Text": "Older", "Time": "0", "IsAdmin": false}], "NextUpdate": 5, "Error": ""})"));
    auto* go = engine::GameObject::Create("QuickQuestion");
    auto* label = go->AddComponent<engine::UILabel>();
    auto* support = go->AddComponent<UILabelSupport>();
    support->userInput = engine::GameObject::Create("QuickInput")->AddComponent<UIInputDynamic>();
    // Typed before the first frame runs, so the first request already carries the question.
    support->userInput->SetText("Is it free?");
    ASSERT_TRUE(Until([&] { return label->text() == "Newest"; }));
    const auto sent = server.RequestsTo("/BrimhaltInfo/get_news.jsp").front();
    EXPECT_EQ(sent.Field("msgText"), "Is it free?");
    EXPECT_EQ(sent.Field("userId"), ConfigFile::UserId());
    // The input is cleared once the question has gone out, so a later poll has nothing to repeat.
    EXPECT_EQ(support->userInput->text(), "");
    EXPECT_FALSE(UILabelSupport::ReadReply("nope"));
    EXPECT_TRUE(UILabelSupport::ReadReply(R"({"NextUpdate": 5})")->SupportMessages.empty());
}

} // namespace
