/*
 * Checks the competition board: its rows and rank, the refresh of a running competition, the
 * winners of an ended one, paging and the prize popup. BoardReply builds a reply that a test
 * either hands to the board through Open or serves as JSON through AsJson. Current is the
 * competition on show, and Last keeps the running one so that paging can return to it without a
 * request. Running or ended follows from Now and End, so both are set around kDeviceEpochMs. Open
 * must come before anything that uses the board pointer.
 */
#include <gtest/gtest.h>

#include "RankingsFixture.h"
#include "core/ZDUtiles.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "garage/CarButton.h"
#include "profile/PrizeRulesCompetition.h"
#include "rankings/CompetitionBoard.h"

namespace {

std::string BoardPng() {
    engine::Texture2D picture(4, 4);
    picture.SetPixels(std::vector<engine::Color>(16, engine::Color(1.0f, 0.0f, 0.0f, 1.0f)));
    const auto bytes = picture.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// A competition reply: id, its end against now, and n ranking entries ("p0", "p1", ...).
Get_competition_2Reply BoardReply(int id, std::int64_t end, int entries, const std::string& pictureUrl = "") {
    Get_competition_2Reply reply;
    reply.Detail.ID = id;
    reply.Detail.Start = std::to_string(kDeviceEpochMs - 1000);
    reply.Detail.End = std::to_string(end);
    reply.Now = std::to_string(kDeviceEpochMs);
    // Names and guids are both "p" and the index, and scores fall by one from 100, so the entries
    // are already in ranking order. Even entries have no country code.
    for (int i = 0; i < entries; ++i)
        reply.Top.push_back({"p" + std::to_string(i), 100 - i, "p" + std::to_string(i), i % 2 ? "US" : "", pictureUrl, ""});
    return reply;
}

// Writes the fields the board's requests are answered with. Error is always empty, which marks an
// accepted reply; the refused one is written by hand in the paging test. Rewards are left out, so
// prize cars have to be set on a reply given to Open.
nlohmann::json AsJson(const Get_competition_2Reply& r) {
    nlohmann::json top = nlohmann::json::array();
    for (const auto& t : r.Top)
        top.push_back({{"name", t.name}, {"score", t.score}, {"guid", t.guid}, {"country_code", t.country_code},
                       {"image_url", t.image_url}});
    return {{"Detail", {{"ID", r.Detail.ID}, {"Start", r.Detail.Start}, {"End", r.Detail.End}}},
            {"Now", r.Now}, {"Top", top}, {"Error", ""}, {"Rank", r.Rank}, {"Score", r.Score}, {"list", r.list}};
}

class CompetitionBoardTest : public RankingsFixture {
protected:
    CompetitionBoard* board = nullptr;
    const std::string page = "get_competition_2.jsp";
    static constexpr std::int64_t kHour = 3600000;

    // The screen with the board set as the competition button sets it, before its start.
    void Open(std::vector<int> ids, std::optional<Get_competition_2Reply> current, bool last = true) {
        auto* screen = GuiManager::SetGui("CompetitionBoard", "");
        ASSERT_NE(screen, nullptr);
        board = screen->GetComponentInChildren<CompetitionBoard>(true);
        ASSERT_NE(board, nullptr);
        // The fields are filled between the creation of the screen and its first frame, so the
        // board's start already finds its ids and its competition. With last false, Last is left
        // unset, for a board opened without a running competition to return to.
        board->AllCompetitionID = std::move(ids);
        board->Current = current;
        if (last) board->Last = current;
        Frame();
    }
    std::vector<engine::GameObject*> Rows() const {
        // The rows are the board's direct children, taken in order, so index i here is ranking
        // entry i.
        std::vector<engine::GameObject*> rows;
        for (int i = 0; i < board->transform()->childCount(); ++i) rows.push_back(board->transform()->GetChild(i)->gameObject());
        return rows;
    }
    static UILabelDynamic* Cell(engine::GameObject* row, const char* name) {
        return ZDUtiles::findChildByName<UILabelDynamic>(row, name, false);
    }
    static std::shared_ptr<engine::Texture> PictureOn(const engine::Ref<engine::UITexture>& widget) {
        // A widget without a material gives null instead of failing, so textures can be compared
        // at any moment.
        return widget->material() ? widget->material()->mainTexture() : nullptr;
    }
};

TEST_F(CompetitionBoardTest, RunningComparesNowAndEndAsNumbers) {
    struct Case {
        const char* now;
        const char* end;
        bool running;
    } cases[] = {
        {"1700000000000", "1700000000001", true},    // equal lengths, as text compares them too
        {"1700000000000", "1700000000000", true},
        {"1700000000001", "1700000000000", false},
        {"1700000000000", "-1", false},               // no end: ended
        {"99999999999", "1700000000000", true},       // shorter now: text would call it ended
        {"1700000000000", "99999999999", false},      // shorter end: text would call it running
        {"soon", "1700000000000", false},             // a time that does not read: ended
        {"1700000000000", "", false},
    };
    // A now equal to the end still counts as running; one millisecond more does not. The lengths
    // matter because 99999999999 has 11 digits and 1700000000000 has 13: as a number the first is
    // smaller, but as text its leading 9 sorts after the 1.
    for (const auto& c : cases) {
        Get_competition_2Reply reply;
        reply.Now = c.now;
        reply.Detail.End = c.end;
        EXPECT_EQ(CompetitionBoard::IsRunning(reply), c.running) << c.now << " against " << c.end;
    }
}

TEST_F(CompetitionBoardTest, ARunningCompetitionFillsRowsRanksThePlayerAndRefreshesEveryFiveSeconds) {
    auto running = BoardReply(12, kDeviceEpochMs + 3 * kHour, 6);
    running.Top[4].guid = "me";   // the player, unranked in the reply
    running.Score = 77;
    auto refreshed = BoardReply(12, kDeviceEpochMs + 3 * kHour, 2);
    // The JSON is dumped without line breaks, so it is the whole first line. The refresh can only
    // succeed if the text after the line break is kept out of the parsing.
    http.On(Path(page), LoopbackReply::Ok(AsJson(refreshed).dump() + "\nsecond line"));
    Open({4, 7, 12}, running);
    Run(0.5);

    auto rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(Cell(rows[2], "playerlabel")->TextKey(), "p2");
    EXPECT_EQ(Cell(rows[2], "idLabel")->TextKey(), "3");
    EXPECT_EQ(rows[4]->name(), "player_4");
    // The reply gives no rank, so the label has to come from the player's place in the list: index
    // 4 is rank 5. The score label, by contrast, shows the reply's own 77 and not the entry's 96.
    EXPECT_EQ(board->rankLabel->TextKey(), "5");
    EXPECT_EQ(board->xpLabel->TextKey(), "77");
    EXPECT_EQ(Cell(rows[4], "scoreLabel")->color(), board->myColor);
    EXPECT_EQ(Cell(rows[3], "scoreLabel")->color(), board->notPlayerItemColor);
    // Running: the prize side, no winners; the last of the list: previous only.
    EXPECT_FALSE(board->winners[0].image->gameObject()->activeInHierarchy());
    EXPECT_TRUE(board->prevButton->activeSelf());
    EXPECT_FALSE(board->nextButton->activeSelf());
    // Half a second in, the board has been filled entirely from the reply given to Open.
    EXPECT_EQ(http.Count(Path(page)), 0);

    // The countdown follows the competition button's text each second.
    Run(1.0);
    EXPECT_FALSE(board->infoLabel->TextKey().empty());

    // With the 1.5 s already run this reaches 6.5 s, past the first refresh. The count is then
    // checked with "at least", since a further refresh may fall within the polling.
    Run(5.0);
    ASSERT_TRUE(Until([&] { return http.Count(Path(page)) >= 1; }));
    Settle();
    Run(0.5);
    const auto sent = http.RequestsTo(Path(page));
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(FieldNames(sent[0]), (std::vector<std::string>{"list", "version", "userID", "accessToken", "bundle"}));
    EXPECT_EQ(sent[0].Field("list"), "0");
    // Six rows became two, so the old ones were removed and not merely written over.
    EXPECT_EQ(Rows().size(), 2u) << "the refreshed ranking replaces the rows";
}

TEST_F(CompetitionBoardTest, AnEndedCompetitionShowsItsWinnersAndAFailedPictureKeepsTheDefault) {
    http.On("/good.png", LoopbackReply::Ok(BoardPng(), "image/png"));
    http.On("/bad.png", LoopbackReply::Ok("not a picture", "image/png"));
    auto ended = BoardReply(7, kDeviceEpochMs - kHour, 2, http.Url("/good.png"));
    ended.Top[1].image_url = http.Url("/bad.png");
    Open({7}, ended, false);
    // The first slot's texture is noted before the downloads are waited for, and is used below as
    // the default of the second slot as well. The two slots must therefore start with the same
    // picture.
    const auto face = PictureOn(board->winners[0].image);
    // The counts say only that the server was asked. The settling and the 1.5 s after it leave
    // time for the replies to be decoded and put on the widgets.
    ASSERT_TRUE(Until([&] { return http.Count("/good.png") >= 1 && http.Count("/bad.png") >= 1; }));
    Settle();
    Run(1.5);

    EXPECT_TRUE(board->winners[0].image->gameObject()->activeInHierarchy());
    EXPECT_TRUE(board->winners[1].image->gameObject()->activeInHierarchy());
    EXPECT_FALSE(board->winners[2].image->gameObject()->activeInHierarchy()) << "two entries: the third slot hidden";
    EXPECT_EQ(board->winners[0].label->TextKey(), "p0");
    EXPECT_NE(PictureOn(board->winners[0].image), face);
    EXPECT_EQ(PictureOn(board->winners[1].image), face);
    EXPECT_TRUE(log.Contains("Error loading competetion image: "));
    EXPECT_EQ(board->infoLabel->TextKey(), "Finished");
    // The list holds the single id 7, so there is nothing to page to on either side.
    EXPECT_FALSE(board->prevButton->activeSelf());
    EXPECT_FALSE(board->nextButton->activeSelf());
}

TEST_F(CompetitionBoardTest, PagingFetchesAnEndedCompetitionAndComesBackToTheRunningOneWithoutARequest) {
    const auto running = BoardReply(12, kDeviceEpochMs + kHour, 3);
    // Any id but 99 is answered with an ended competition of one entry, while the running one has
    // three. The number of rows thus tells which of the two is on show.
    http.On(Path(page), [&](const LoopbackRequest& r) {
        if (r.Field("id") == "99") return LoopbackReply::Ok(R"({"Error":"no such competition"})");
        return LoopbackReply::Ok(AsJson(BoardReply(std::stoi(r.Field("id")), kDeviceEpochMs - kHour, 1)).dump());
    });
    Open({4, 7, 12}, running);
    Run(0.5);

    // 12 is the last of 4, 7 and 12, so one step back asks for 7.
    board->PrevButtonClicked();
    ASSERT_TRUE(Until([&] { return board->Current->Detail.ID == 7; }));
    const auto sent = http.RequestsTo(Path(page));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FieldNames(sent[0]), (std::vector<std::string>{"list", "version", "id", "userID", "accessToken", "bundle"}));
    EXPECT_EQ(sent[0].Field("id"), "7");
    EXPECT_EQ(board->Last->Detail.ID, 12) << "the running reply is kept";
    EXPECT_TRUE(board->nextButton->activeSelf());
    Run(0.5);
    EXPECT_EQ(Rows().size(), 1u);

    // The next id, 12, is that of the reply kept in Last, so the board can show it at once and the
    // request count stays at 1.
    board->NextButtonClicked();
    Run(0.5);
    EXPECT_EQ(board->Current->Detail.ID, 12);
    EXPECT_EQ(http.Count(Path(page)), 1) << "the running competition comes from Last";
    EXPECT_EQ(Rows().size(), 3u);

    // An id the server refuses leaves the board as it was.
    board->AllCompetitionID = {99, 12};
    // The board still shows 12, now the second of two ids, so the step back asks for 99. Waiting
    // for the second request makes sure that the refusal was really received before the board is
    // checked.
    board->PrevButtonClicked();
    ASSERT_TRUE(Until([&] { return http.Count(Path(page)) >= 2; }));
    Settle();
    Run(0.5);
    EXPECT_EQ(board->Current->Detail.ID, 12);
}

} // namespace

namespace {

TEST_F(CompetitionBoardTest, ThePrizePopupShowsTheCompetitionsPrizeCarsAndHidesTheRestOfItsCells) {
    auto current = BoardReply(12, kDeviceEpochMs + kHour, 3);
    // Two rewards meet three cells: the first two take the ids in the order given, and the third
    // has nothing to show and is hidden.
    current.Detail.Rewards = {"nos_5", "smoke_2"};
    Open({12}, current);
    board->ShowPrize();
    // The popup gets a frame to start and fill its cells before they are read.
    Frame();
    auto* rules = engine::FindObjectOfType<PrizeRulesCompetition>();
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->cars.size(), 3u);
    EXPECT_EQ(rules->cars[0]->CarId, "nos_5");
    EXPECT_EQ(rules->cars[1]->CarId, "smoke_2");
    EXPECT_TRUE(rules->cars[1]->gameObject()->activeSelf());
    EXPECT_FALSE(rules->cars[2]->gameObject()->activeSelf());
}

} // namespace
