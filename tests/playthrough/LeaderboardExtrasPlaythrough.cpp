// The leaderboard extras as a player reaches them from the garage: the competition button
// opens the running competition with its countdown and rows, previous shows an ended one with
// its three winners and their pictures, and back returns to the garage.
#include <gtest/gtest.h>

#include <string>

#include "GarageStartFixture.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/UITexture.h"
#include "garage/CarButton.h"
#include "profile/PrizeRulesCompetition.h"
#include "rankings/CompetitionBoard.h"
#include "session/GameSession.h"
#include "rankings/LastWeekResultView.h"
#include "rankings/LeaderBoardView.h"
#include "rankings/WeeklyLeaderboard.h"
#include "rankings/LeaderBoardDifficultyButton2.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/LeaderBoardView2.h"
#include "rankings/WeeklyCompetition.h"
#include "ui/UILabelDynamic.h"

namespace {

// Fixture for the boards reached from the garage and from a race. The helpers pass a null on
// instead of failing, so Cell(Row(0), name) can be written in one go and the missing object is
// reported by the check at its end.
class LeaderboardExtrasPlaythrough : public GarageStartFixture {
protected:
    // Set by the competition test once the board is open; Row() gives null until then.
    CompetitionBoard* board = nullptr;

    // The screen's object and the component on it are found separately, and either may be missing
    // while the screen is being built.
    static CompetitionBoard* Board() {
        auto* screen = Live("CompetitionBoard");
        return screen ? screen->GetComponentInChildren<CompetitionBoard>(true) : nullptr;
    }
    // Rows are named by their index from 0, so Row(0) looks for "player_0".
    engine::GameObject* Row(int index) {
        auto* t = board ? board->transform()->Find("player_" + std::to_string(index)) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static engine::GameObject* Cell(engine::GameObject* row, const char* name) {
        auto* t = row ? row->transform()->Find(name) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // The text is the expected one and drawn in the text colour.
    void ExpectInk(engine::GameObject* label, int width) {
        ASSERT_NE(label, nullptr);
        const PixelRect r = RectOf(label);
        ASSERT_GT(r.w, 0) << label->name() << " is not on screen";
        EXPECT_TRUE(RectHasInk(Frame(), {r.x, r.y + r.h / 2 - 14, width, 28}, kTextInk)) << label->name() << " is not drawn";
    }
};

// Walks from the running competition, number 3, to the ended one, number 2, and back out. The
// ended one is checked for what the running one must not show: three winners with pictures and the
// word "Finished".
TEST_F(LeaderboardExtrasPlaythrough, TheCompetitionButtonOpensTheRunningCompetitionAndPreviousAnEndedOne) {
    // The competition button is available once the stand-in answered.
    ASSERT_TRUE(StepUntil([] { return CompetitionManager::serverTimeFetched; }, 15.0));
    // Its picture, an orange disc with a white cup, replaces the cup glyph.
    auto* button = Live("CompetitionButton");
    auto* picture = button->transform()->Find("competitionImage")->gameObject();
    // The picture comes some time after the button, so it is awaited; only then must the glyph it
    // replaces be switched off.
    ASSERT_TRUE(StepUntil([&] { return picture->activeInHierarchy(); }, 5.0));
    EXPECT_FALSE(button->transform()->Find("Icon")->gameObject()->activeSelf());
    Frame();
    const PixelRect disc = RectOf(picture);
    ASSERT_GT(disc.w, 0);
    // Both colours are needed: the orange alone would also pass for a disc without its cup.
    EXPECT_TRUE(RectHasInk(Frame(), disc, {242, 140, 26}, 50));
    EXPECT_TRUE(RectHasInk(Frame(), disc, {245, 245, 240}, 30));
    ASSERT_TRUE(ClickObject("CompetitionButton"));
    // The board is looked up again on each turn and stored for Row() and the checks below. Its
    // Current stays empty until the competition has arrived, so finding the screen is not enough.
    ASSERT_TRUE(StepUntil([this] { return (board = Board()) && board->Current; }, 10.0));
    EXPECT_TRUE(CompetitionBoard::IsRunning(*board->Current));
    EXPECT_EQ(board->Current->Detail.ID, 3);
    RunSeconds(2.5);   // the rows slide into place, the countdown ticks
    EXPECT_TRUE(DevserverRequested("get_competition_2.jsp"));
    // The stand-in's ranking in rows, the countdown beside the picture.
    engine::GameObject* first = Row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LabelText(Cell(first, "playerlabel")), "Yusuf");
    EXPECT_EQ(LabelText(Cell(first, "idLabel")), "1");
    ExpectInk(Cell(first, "playerlabel"), 80);
    const std::string countdown = LabelText(board->infoLabel->gameObject());
    // The countdown must have a part in days, as in "2d ", so this stands-in competition has to
    // have at least that long left to run.
    EXPECT_NE(countdown.find("d "), std::string::npos) << countdown;
    ExpectInk(board->infoLabel->gameObject(), 120);
    // The winners' places exist on the board in both states, so for a running competition they
    // have to be hidden.
    EXPECT_FALSE(board->winners[0].image->gameObject()->activeInHierarchy()) << "winners of a running competition";
    // The countdown's digits run on the wall clock.
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "competition_board_full.png");
    ExpectGolden(Frame(), "tests/playthrough/golden/competition_board.png", 24, 0.03);

    // The prize button shows the running competition's prize cars; Close returns to the board.
    ASSERT_TRUE(ClickObject("prizeButton"));
    // The prize page is found by its component and not by a name; the same search giving null
    // later means that it was closed.
    ASSERT_TRUE(StepUntil([] { return engine::FindObjectOfType<PrizeRulesCompetition>() != nullptr; }, 5.0));
    RunSeconds(0.5);
    auto* rules = engine::FindObjectOfType<PrizeRulesCompetition>();
    // An ASSERT, because the next line reads the first car.
    ASSERT_EQ(rules->cars.size(), 3u);
    EXPECT_EQ(rules->cars[0]->CarId, "car_gt");
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "competition_prizes_full.png");
    ASSERT_TRUE(ClickObject("PrizeOkButton"));
    ASSERT_TRUE(StepUntil([] { return engine::FindObjectOfType<PrizeRulesCompetition>() == nullptr; }, 5.0));
    Step(2);

    ASSERT_TRUE(ClickObject("prevButton"));
    // current may be empty for a while when the board changes competitions, so it is tested before
    // its number is read.
    ASSERT_TRUE(StepUntil([this] { return board->Current && board->Current->Detail.ID == 2; }, 10.0));
    // A dash stands in a winner's label until the name is there. The third winner is the one
    // awaited.
    ASSERT_TRUE(StepUntil([this] { return LabelText(board->winners[2].label->gameObject()) != "-"; }, 10.0));
    RunSeconds(2.5);   // the winners' pictures arrive
    EXPECT_FALSE(CompetitionBoard::IsRunning(*board->Current));
    EXPECT_EQ(LabelText(board->infoLabel->gameObject()), "Finished");
    // All three winners, the kept shot and the golden comparison use this one frame; only the
    // label checks take frames of their own.
    const engine::Picture frame = Frame();
    for (const auto& winner : board->winners) {
        ASSERT_TRUE(winner.image->gameObject()->activeInHierarchy());
        // A row without its picture shows the default face, so being visible proves nothing; the
        // texture itself has to be another one.
        EXPECT_NE(winner.image->material()->mainTexture(), LeaderBoardItemIcon::DefaultFace()) << "the picture did not arrive";
        const PixelRect r = RectOf(winner.image->gameObject());
        ASSERT_GT(r.w, 0);
        // The stand-in's pictures are a bright ring on a dark ground.
        const Rgb centre = At(frame, r.x + r.w / 2, r.y + r.h * 2 / 5);
        const Rgb corner = At(frame, r.x + 3, r.y + 3);
        // Compares sums of the three colour parts: a centre of 200, 200, 200 makes 600 and a
        // corner of 20, 20, 20 makes 60, and 600 is well above 60 + 120. The margin keeps a flat
        // or nearly flat square from passing.
        EXPECT_GT(centre.r + centre.g + centre.b, corner.r + corner.g + corner.b + 120) << "no picture drawn";
        ExpectInk(winner.label->gameObject(), 60);
    }
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "competition_board_ended_full.png");
    ExpectGolden(frame, "tests/playthrough/golden/competition_board_ended.png", 24, 0.03);

    // Back leaves the board for the garage.
    Press(engine::KeyCode::Escape);
    // Live() giving null shows that the board is gone altogether; the garage's button is looked at
    // after two more frames.
    ASSERT_TRUE(StepUntil([] { return !Live("CompetitionBoard"); }, 5.0));
    Step(2);
    EXPECT_TRUE(Live("CompetitionButton")->activeInHierarchy());
}

// Opens the drift board over a running race, where it has another object name than in the garage.
TEST_F(LeaderboardExtrasPlaythrough, InARaceTheHudsTrophyOpensTheInGameBoardOnce) {
    OpenTheArenasIntro();
    ASSERT_TRUE(ClickObject("SkipIntro"));
    // The instance is tested first because the session does not exist until the race has loaded.
    // The trophy is tried only after the start countdown is over.
    ASSERT_TRUE(StepUntil([] { return GameSession::Instance && GameSession::Instance->goCounterDone; }, 15.0));
    RunSeconds(0.5);
    // The trophy is drawn on the HUD, left of the radio's button.
    const PixelRect trophy = RectOf(Live("Leaderboard Menu"));
    ASSERT_GT(trophy.w, 0);
    // Compares left edges only, so it fixes the order of the two buttons and not the gap between
    // them.
    EXPECT_LT(trophy.x, RectOf(Live("Radio Button")).x);
    EXPECT_TRUE(RectHasInk(Frame(), trophy, kTextInk)) << "no trophy drawn";
    ASSERT_TRUE(ClickObject("Leaderboard Menu"));
    ASSERT_TRUE(StepUntil([] { return Shown("DriftKingBoard_ingame"); }, 5.0));
    // The board's object can be shown before its rows are there, so its replay is awaited as well
    // before any row is read.
    ASSERT_TRUE(StepUntil([] { return LeaderBoardView2::instance && LeaderBoardView2::instance->replay; }, 15.0));
    RunSeconds(1.5);
    EXPECT_TRUE(LeaderBoardView2::instance->ingame);
    // The in-game board must come alone: the garage's own board, under the name without "_ingame",
    // must not have been opened with it.
    EXPECT_EQ(Live("DriftKingBoard"), nullptr);
    // The first difficulty button holds its page of rows in offset, and the first icon on that
    // page is the top row.
    auto* page = LeaderBoardView2::instance->difficultyButtons[0]->offset.get();
    auto* name = page->GetComponentsInChildren<LeaderBoardItemIcon>()[0]->transform()->Find("playerlabel")->gameObject();
    EXPECT_EQ(LabelText(name), "Brannock");
    ExpectInk(name, 100);
    ASSERT_TRUE(ClickObject("close"));
    ASSERT_TRUE(StepUntil([] { return !Live("DriftKingBoard_ingame"); }, 5.0));
}

// Goes two boards deep from the garage, so it also takes two Escapes to leave.
TEST_F(LeaderboardExtrasPlaythrough, TheConeBoardOpensFromTheLeaderboardsAndItsHardTabChangesTheRows) {
    ASSERT_TRUE(ClickObject("LeaderboardButton"));
    ASSERT_TRUE(StepUntil([] { return LeaderBoardView2::instance && LeaderBoardView2::instance->replay; }, 15.0));
    RunSeconds(1.0);
    ASSERT_TRUE(ClickObject("ConeBoardButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("ConeChallengeBoard"); }, 5.0));
    auto* cones = Live("ConeChallengeBoard")->GetComponentInChildren<LeaderBoardView>();
    ASSERT_NE(cones, nullptr);
    // The rows are the board's direct children, and all eight have to be there before GetChild(7)
    // is used below.
    ASSERT_TRUE(StepUntil([&] { return cones->transform()->childCount() == 8; }, 10.0));
    RunSeconds(2.5);   // the rows slide into their places
    EXPECT_TRUE(DevserverRequested("GetScore5"));
    // Looks the row up at each call, so after the change of tab the same expression reads the new
    // row and not a stale pointer.
    auto cell = [&](int row, const char* name) { return cones->transform()->GetChild(row)->Find(name)->gameObject(); };
    EXPECT_EQ(LabelText(cell(0, "playerlabel")), "Nadia");
    ExpectInk(cell(0, "playerlabel"), 80);
    ExpectInk(cell(7, "playerlabel"), 80);
    // The chosen tab is told by its tab_on child: Easy has it at first, and Hard after the click.
    EXPECT_TRUE(Live("Easy")->transform()->Find("tab_on")->gameObject()->activeSelf());
    ExpectGolden(Frame(), "tests/playthrough/golden/cone_board.png", 24, 0.02);

    ASSERT_TRUE(ClickObject("Hard"));
    RunSeconds(0.5);
    EXPECT_EQ(cones->Difficulty(), "Hard");
    // Another name in the top row shows that the rows themselves changed, not only the tab and the
    // difficulty.
    EXPECT_EQ(LabelText(cell(0, "playerlabel")), "Tamsin");
    EXPECT_TRUE(Live("Hard")->transform()->Find("tab_on")->gameObject()->activeSelf());
    ExpectInk(cell(0, "playerlabel"), 80);

    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("ConeChallengeBoard"); }, 5.0));
    // The first Escape closes just the cone board and leaves the leaderboard it was opened from.
    EXPECT_NE(Live("DriftKingBoard"), nullptr);
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("DriftKingBoard"); }, 5.0));
}

// Covers three levels: the garage's countdown, the weekly competition with its prizes, and last
// week's results with their two tabs.
TEST_F(LeaderboardExtrasPlaythrough, TheWeeklyButtonOpensTheWeeklyCompetitionAndLastWeeksResults) {
    // The week's countdown from the stand-in's time event on the garage's button.
    ASSERT_TRUE(StepUntil([] { return LabelText("TimeLeft").find("d ") != std::string::npos; }, 20.0)) << LabelText("TimeLeft");
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "weekly_garage_full.png");
    ExpectInk(Live("TimeLeft"), 100);
    ASSERT_TRUE(ClickObject("WeeklyButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("weekly_competition"); }, 10.0));
    // Both the panel and the board beside it load after the click, so each has its own wait.
    ASSERT_TRUE(StepUntil([] { return LeaderBoardView2::instance && LeaderBoardView2::instance->replay; }, 15.0));
    RunSeconds(1.5);
    auto* panel = Live("weekly_competition")->GetComponentInChildren<WeeklyCompetition>();
    ASSERT_NE(panel, nullptr);
    // Both labels show the same running countdown. They are read without a frame in between, so
    // the clock cannot move on between the two.
    EXPECT_EQ(LabelText(panel->timeLeft->gameObject()), LabelText("TimeLeft"));
    ExpectInk(panel->timeLeft->gameObject(), 100);
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "weekly_competition_full.png");
    {
        // The week's prizes: a line each, inside their box, the box clear of the status bar and
        // of the screen's edge.
        engine::Transform* board = Live("weekly_competition")->transform();
        const PixelRect box = RectOf(board->Find("weeklyReward/Background")->gameObject());
        const PixelRect bar = RectOf(board->Find("status/Background")->gameObject());
        ASSERT_GT(box.w, 0);
        // The box has to begin where the bar ends or further right: for a bar at 40 that is 200
        // wide, at 240 or more.
        EXPECT_GE(box.x, bar.x + bar.w) << "the prizes' box covers the status bar";
        EXPECT_LE(box.x + box.w, kWidth - 8) << "the prizes' box touches the screen's edge";
        // Starts at 0, so the first line passes; after that it holds the bottom of the line
        // before. A line at y 100 and 20 high makes the next one start at 120 or lower.
        int lastBottom = 0;
        for (const char* name : {"weeklyReward/reward1", "weeklyReward/reward2", "weeklyReward/reward3"}) {
            engine::GameObject* label = board->Find(name)->gameObject();
            const PixelRect r = RectOf(label);
            ASSERT_GT(r.w, 0) << name;
            EXPECT_GT(CountContrast(Frame(), r), 10) << name << " is not drawn";
            // Each line keeps at least 6 pixels from both sides of the box, so a longer prize text
            // fails here before it runs over the edge.
            EXPECT_GE(r.x, box.x + 6) << name;
            EXPECT_LE(r.x + r.w, box.x + box.w - 6) << name << " is cramped against its box's edge";
            EXPECT_GE(r.y, lastBottom) << name << " overlaps the line above";
            lastBottom = r.y + r.h;
        }
    }

    ASSERT_TRUE(ClickObject("lastWeekButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("last_week_result"); }, 5.0));
    RunSeconds(1.0);
    auto* view = Live("last_week_result")->GetComponent<LastWeekResultView>();
    ASSERT_NE(view, nullptr);
    const auto rows = view->offsetFriends->GetComponentsInChildren<WeeklyBoardItemIcon>();
    // One row for the player and ten for the friends. The exact count is asserted because rows[10]
    // is read below.
    ASSERT_EQ(rows.size(), 11u);
    // The player's own row first, then the stand-in's ten friends of last week.
    EXPECT_EQ(LabelText(rows[0]->transform()->Find("scoreLabel")->gameObject()), "1250");
    // The own row stands first whatever its rank, so its number is 3 and not 1, and the friends'
    // numbering goes on to 10 by itself in the rows after it.
    EXPECT_EQ(LabelText(rows[0]->transform()->Find("idLabel")->gameObject()), "3");
    EXPECT_EQ(LabelText(rows[1]->transform()->Find("playerlabel")->gameObject()), "Kasimir");
    EXPECT_EQ(LabelText(rows[10]->transform()->Find("idLabel")->gameObject()), "10");
    ExpectInk(rows[1]->transform()->Find("playerlabel")->gameObject(), 80);
    // The prize label belongs to the chosen tab: 200 here for the friends, 25 after the change to
    // the country.
    EXPECT_EQ(LabelText(view->rewardLabel1->gameObject()), "200");
    const engine::Picture friends = Frame();
    KeepShot(friends, "BRIMHALT_KEEP_SHOTS", "last_week_full.png");
    ExpectGolden(friends, "tests/playthrough/golden/last_week_result.png", 24, 0.02);

    // The country tab slides its page in and shows the country prizes.
    ASSERT_TRUE(ClickObject("lastWeekTabCountry"));
    RunSeconds(1.0);
    // The second the walk waits above lets the page finish sliding before positions are read.
    EXPECT_EQ(view->lType, LeaderboardType::WeeklyCountry);
    EXPECT_EQ(LabelText(view->rewardLabel1->gameObject()), "25");
    const auto country = view->offsetCountry->GetComponentsInChildren<WeeklyBoardItemIcon>();
    EXPECT_EQ(LabelText(country[0]->transform()->Find("idLabel")->gameObject()), "12");
    const PixelRect shown = RectOf(country[1]->transform()->Find("playerlabel")->gameObject());
    // rows still holds the friends' rows from before the change, so this is where the old page has
    // gone. Both pages stay alive, and only their places differ.
    const PixelRect gone = RectOf(rows[1]->transform()->Find("playerlabel")->gameObject());
    // abs makes the check hold whichever way the pages slide. A gap of 400 or less would mean that
    // the two still lie on or near each other.
    EXPECT_GT(std::abs(shown.x - gone.x), 400) << "the country page did not slide in";
    ExpectInk(country[1]->transform()->Find("playerlabel")->gameObject(), 80);

    // Back twice: last week, then the weekly competition, to the garage.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("last_week_result"); }, 5.0));
    // The first Escape must close only last week's results; the weekly competition under it has to
    // be still there for the second.
    EXPECT_NE(Live("weekly_competition"), nullptr);
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("weekly_competition"); }, 5.0));
    Step(2);
    EXPECT_TRUE(Live("WeeklyButton")->activeInHierarchy());
}

} // namespace
