// The leaderboards as a player reaches them: from the garage's entry to the board with the
// rows the development server serves, another board by its tab, a player's profile from a
// row and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "rankings/FriendsViewProfile.h"
#include "rankings/LeaderBoardDifficultyButton2.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/LeaderBoardView2.h"
#include "ui/UILabelDynamic.h"

namespace {

constexpr Rgb kSecondary{57, 95, 171};   // the entry tile as drawn

// The stand-in's sample boards: each board's first row and its score.
struct FirstRow {
    LeaderboardType type;
    const char* tab;
    const char* name;
    const char* score;
};
constexpr FirstRow kOverall{LeaderboardType::Overall, "tabOverall", "Brannock", "4960"};
constexpr FirstRow kEasy{LeaderboardType::Easy, "tabEasy", "Nadia", "5000"};

class LeaderboardsPlaythrough : public GarageStartFixture {
protected:
    LeaderBoardView2* view = nullptr;

    void OpenBoard() {
        ASSERT_TRUE(ClickObject("LeaderboardButton"));
        ASSERT_TRUE(StepUntil([] { return LeaderBoardView2::instance && LeaderBoardView2::instance->replay; }, 15.0));
        view = LeaderBoardView2::instance.get();
        RunSeconds(1.5);   // every page filled, the carousel settled, the countdown ticked
    }

    engine::GameObject* Row(LeaderboardType type, int index) {
        auto* page = view->difficultyButtons[static_cast<std::size_t>(type)]->offset.get();
        const auto rows = page->GetComponentsInChildren<LeaderBoardItemIcon>(false);
        return index < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(index)]->gameObject() : nullptr;
    }

    static engine::GameObject* Cell(engine::GameObject* row, const char* name) {
        auto* t = row ? row->transform()->Find(name) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    // The row's name and score are the board's and drawn in the text colour.
    void ExpectShown(const FirstRow& board) {
        engine::GameObject* row = Row(board.type, 0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(LabelText(Cell(row, "playerlabel")), board.name);
        EXPECT_EQ(LabelText(Cell(row, "scoreLabel")), board.score);
        const engine::Picture frame = Frame();
        const PixelRect name = RectOf(Cell(row, "playerlabel"));
        EXPECT_TRUE(RectHasInk(frame, {name.x, name.y - 14, 120, 28}, kTextInk)) << board.name << " is not drawn";
        const PixelRect score = RectOf(Cell(row, "scoreLabel"));
        EXPECT_TRUE(RectHasInk(frame, {score.x + score.w / 2 - 50, score.y + score.h / 2 - 14, 100, 28}, kTextInk))
            << board.score << " is not drawn";
        // Its tab shows the chosen look.
        auto* tab = Live(board.tab);
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(tab->transform()->Find("tab_on")->gameObject()->activeSelf()) << board.tab;
    }
};

TEST_F(LeaderboardsPlaythrough, TheEntryOpensTheBoardWithTheServersRowsAndATabChangesThem) {
    // The entry is available: drawn in the secondary colour, not greyed.
    const PixelRect entry = RectOf(Live("LeaderboardButton"));
    const Rgb tile = At(Frame(), entry.x + 12, entry.y + entry.h / 2);
    EXPECT_NEAR(tile.b, kSecondary.b, 24);
    EXPECT_NEAR(tile.r, kSecondary.r, 24);
    OpenBoard();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(DevserverRequested("GetScore5"));
    EXPECT_EQ(view->LType(), kOverall.type);
    ExpectShown(kOverall);
    // The competition's countdown from the stand-in's competition.
    const std::string countdown = LabelText(view->competitionTimeLabel->gameObject());
    EXPECT_FALSE(countdown.empty());
    EXPECT_NE(countdown.find("d "), std::string::npos) << countdown;
    EXPECT_NE(countdown.find("h "), std::string::npos) << countdown;
    const PixelRect clock = RectOf(view->competitionTimeLabel->gameObject());
    EXPECT_TRUE(RectHasInk(Frame(), {clock.x, clock.y - 14, 160, 28}, kTextInk)) << "the countdown is not drawn";
    // The countdown runs on the wall clock: its digits may differ from the golden's.
    ExpectGolden(Frame(), "tests/playthrough/golden/leaderboard.png", 24, 0.02);

    ASSERT_TRUE(ClickObject(kEasy.tab));
    RunSeconds(1.0);
    EXPECT_EQ(view->LType(), kEasy.type);
    ExpectShown(kEasy);
    // The overall page slid out of the viewport: its tab is no longer the chosen one.
    EXPECT_FALSE(Live(kOverall.tab)->transform()->Find("tab_on")->gameObject()->activeSelf());
    const PixelRect easy = RectOf(Cell(Row(kEasy.type, 0), "playerlabel"));
    const PixelRect overall = RectOf(Cell(Row(kOverall.type, 0), "playerlabel"));
    EXPECT_NEAR(easy.x, 508, 40) << "the easy page is not in the viewport";
    EXPECT_GT(std::abs(overall.x - easy.x), 400);
}

TEST_F(LeaderboardsPlaythrough, ARowOpensThePlayersProfileAndItsCloseButtonGoesBack) {
    OpenBoard();
    ASSERT_NE(view, nullptr);
    ClickOn(Cell(Row(kOverall.type, 0), "avatar"));
    ASSERT_TRUE(StepUntil([] { return Shown("FriendsViewProfile"); }, 5.0));
    ASSERT_TRUE(StepUntil([] { return LabelText("name") == "Sample driver"; }, 10.0)) << LabelText("name");
    EXPECT_TRUE(DevserverRequested("profile_info_jq.jsp"));
    RunSeconds(0.5);
    const engine::Picture popup = Frame();
    const PixelRect name = RectOf(Live("name"));
    EXPECT_TRUE(RectHasInk(popup, {name.x, name.y - 20, 200, 40}, kTextInk));
    ExpectGolden(popup, "tests/playthrough/golden/leaderboard_profile.png", 24, 0.02);

    ASSERT_TRUE(ClickObject("CloseProfile"));
    ASSERT_TRUE(StepUntil([] { return !Live("FriendsViewProfile"); }, 5.0));
    EXPECT_NE(Live("DriftKingBoard"), nullptr);
    Step(2);
    ExpectShown(kOverall);
    // Back leaves the board for the garage's row.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("DriftKingBoard"); }, 5.0));
    Step(2);
    EXPECT_TRUE(Live("LeaderboardButton")->activeInHierarchy());
}

} // namespace
