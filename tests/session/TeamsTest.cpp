// The session's teams: the refresh feeding boards and score labels, ranks, winner, rewards,
// the highest-score state, and the team spawn places.
#include <gtest/gtest.h>

#include <cmath>

#include "SessionFixture.h"
#include "car/vehicle/CarControl.h"
#include "content/DialogTemplates.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/hud/RankBoard.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/SpawningSystem.h"
#include "startup/ScoreConfig.h"
#include "ui/GuiManager.h"

namespace {

using engine::Vector3;
using Players = std::vector<std::shared_ptr<GameSessionPlayer>>;

// Exercises the session's team logic on players, cars, boards and spawn sets made by hand.
// AddPlayer and MakeCar share a player id, and updateTeamRank joins the two into boards, score
// labels and capture counts. Rank, winner and rewards are worked out from the players' goals and
// the room's team scores. GetFootballCarPos turns a player's place in the team order into a spawn
// point of the SpawningSystem and looks for another place nearby when a car is too close.
class Teams : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        content::RegisterDialogTemplates();
        content::BuildSceneGuiManager();
        // A fixed seed makes the random spawn draws the same on each run.
        engine::Random::InitState(5);
    }
    void TearDown() override {
        GuiManager::ResetForTests();
        SessionFixture::TearDown();
    }
    // Builds a board with three rows, enough for the largest list a test here expects.
    static RankBoard* Board(const char* name) {
        auto* g = engine::GameObject::Create(name);
        auto* board = g->AddComponent<RankBoard>();
        for (int i = 0; i < 3; ++i) {
            auto* row = engine::GameObject::Create(std::string(name) + "Row" + std::to_string(i));
            row->transform()->SetParent(g->transform(), false);
            board->rankRows.push_back(row->AddComponent<RankItem>());
        }
        return board;
    }
    // Reads what a viewer would see: nothing from a hidden board, and no item left over in a
    // hidden row.
    static Players Shown(const RankBoard* board) {
        Players shown;
        if (!board->gameObject()->activeSelf()) return shown;
        for (const auto& row : board->rankRows) {
            if (row->gameObject()->activeSelf() && row->item) shown.push_back(row->item);
        }
        return shown;
    }
    static bool Flagged(const NetworkRigidbody* car) { return car->carControl && car->carControl->flagOut; }
    // A spawn set: red and blue places along x at z = -40 and +40.
    static SpawningSystem::SpawningMode Set(int red, int blue, float z) {
        // For example, Set(3, 2, 40) gives red x = 0, 10, 20 at z = -40 and blue x = 0, 10 at z =
        // 40. A position therefore tells both the index and the set it came from.
        SpawningSystem::SpawningMode set;
        for (int i = 0; i < red; ++i) set.redSpawns.push_back(Point(Vector3(10.0f * i, 0.5f, -z)));
        for (int i = 0; i < blue; ++i) set.blueSpawns.push_back(Point(Vector3(10.0f * i, 0.5f, z)));
        return set;
    }
    static engine::Transform* Point(Vector3 at) {
        auto* g = engine::GameObject::Create("spawn");
        g->transform()->SetPosition(at);
        return g->transform();
    }
    SpawningSystem* Spawning(std::vector<SpawningSystem::SpawningMode> sets) {
        auto* s = engine::GameObject::Create("SpawningSystem")->AddComponent<SpawningSystem>();
        s->modes = std::move(sets);
        return s;
    }
};

TEST_F(Teams, RefreshSplitsByTeamMarksListedCarsAndRetriesOnceForACarlessPlayer) {
    RankBoard* blue = Board("BlueBoard");
    RankBoard* red = Board("RedBoard");
    session->rankObject = blue->gameObject();
    session->rankObject2 = red->gameObject();
    auto ann = AddPlayer(1, FootballTeam::Red);
    auto bob = AddPlayer(2, FootballTeam::Blue);
    auto cid = AddPlayer(3, FootballTeam::Red);    // no car yet
    AddPlayer(4, FootballTeam::Green);
    AddPlayer(5, FootballTeam::None);
    NetworkRigidbody* cars[] = {MakeCar(1, -1, false), MakeCar(2, -2, false, Vector3(10, 0.5f, 0)),
                                MakeCar(4, -4, false, Vector3(20, 0.5f, 0)), MakeCar(5, -5, false, Vector3(30, 0.5f, 0))};
    // Cleared first, so a raised flag afterwards comes from the refresh.
    for (auto* car : cars) car->carControl->flagOut = false;
    session->updateTeamRank();
    EXPECT_EQ(Shown(red), Players{ann});
    EXPECT_EQ(Shown(blue), Players{bob});
    EXPECT_EQ(red->clubTitle ? red->clubTitle->text() : "Red Team", "Red Team");
    // The third car belongs to the green player: it is flagged although neither board shows its
    // owner.
    EXPECT_TRUE(Flagged(cars[0]) && Flagged(cars[1]) && Flagged(cars[2]));
    EXPECT_FALSE(Flagged(cars[3]));   // no team: not listed
    // The listed player without a car is what leaves a second refresh pending.
    EXPECT_TRUE(session->IsInvoking("updateTeamRank"));

    MakeCar(3, -3, false, Vector3(0, 0.5f, 20));
    // Just past the one-second delay. Now each listed player has a car, so no further refresh is
    // scheduled.
    RunSeconds(1.1, 0.02);
    EXPECT_EQ(Shown(red).size(), 2u);   // the delayed refresh found Cid's car
    EXPECT_FALSE(session->IsInvoking("updateTeamRank"));
    (void)cid;

    // A replay session refreshes nothing.
    session->IsReplay = true;
    AddPlayer(6, FootballTeam::Blue);
    MakeCar(6, -6, false, Vector3(40, 0.5f, 0));
    session->updateTeamRank();
    // The sixth player is blue and has a car, so an ordinary refresh would have added it.
    EXPECT_EQ(Shown(blue), Players{bob});
    session->IsReplay = false;
}

TEST_F(Teams, CaptureTheFieldCountsGoalsByTheirLastCar) {
    auto ann = AddPlayer(1, FootballTeam::Red);
    auto bob = AddPlayer(2, FootballTeam::Blue);
    MakeCar(1, -1, false);
    MakeCar(2, -2, false, Vector3(10, 0.5f, 0));
    // These are car ids, which are negative here, not player ids. Ann's car holds two goals and
    // Bob's one, and 7 belongs to no car and counts for nobody.
    const int lastCars[] = {-1, -2, -1, 7};
    for (int id : lastCars) engine::GameObject::Create("goal")->AddComponent<FootballGoal>()->LastCarId = id;
    session->mode = GameSession::Mode::MultiplayerCaptureTheField;
    session->updateTeamRank();
    EXPECT_EQ(ann->CapturedGoals, 2);
    EXPECT_EQ(bob->CapturedGoals, 1);
    session->mode = GameSession::Mode::SingleAI;   // other modes leave the counter alone
    // A value no count over these four goals could give, so a recount would be noticed.
    ann->CapturedGoals = 9;
    session->updateTeamRank();
    EXPECT_EQ(ann->CapturedGoals, 9);
}

TEST_F(Teams, ScoreLabelsByName) {
    const char* names[] = {"redTeamScore", "redScore", "blueScore", "clock", "BLUE_total"};
    for (const char* name : names) {
        auto* label = engine::GameObject::Create(name)->AddComponent<engine::UILabel>();
        label->SetText("x");
        session->ScoreLabels.push_back(label);
    }
    session->room->RedTeamScore = 3;
    session->room->BlueTeamScore = 5;
    session->updateTeamRank();
    // The name decides: redScore gets 3, while blueScore and BLUE_total both get 5, so case does
    // not matter. A name with neither colour gets a dash, and redTeamScore keeps its text.
    const char* expected[] = {"x", "3", "5", "-", "5"};
    for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(session->ScoreLabels[i]->text(), expected[i]) << names[i];
}

// One row of the reward table: the seats per team, the outcome, the rank within the team counted
// from 0, and the coins due.
struct RewardCase {
    int teamSize;
    bool winner;
    int rank;
    int coins;
};

TEST_F(Teams, RewardsByTeamSizeWinAndRank) {
    using S = ScoreConfig;
    // The table below copies the coin values as it is built, so the configuration has to be filled
    // by now.
    ASSERT_GT(S::Football_Goal_Count, 0);
    // Size 0 pays nothing, and size 1 ignores the rank. Size 2 has two entries, so ranks 1 and 2
    // share the second. Size 4 uses the entries of size 3.
    const RewardCase cases[] = {
        {0, true, 0, 0},
        {0, false, 2, 0},
        {1, true, 0, S::m1v1_win_coins},
        {1, true, 2, S::m1v1_win_coins},
        {1, false, 1, S::m1v1_lose_coins},
        {2, true, 0, S::m2v2_win_1_coins},
        {2, true, 1, S::m2v2_win_2_coins},
        {2, true, 2, S::m2v2_win_2_coins},
        {2, false, 0, S::m2v2_lose_1_coins},
        {2, false, 2, S::m2v2_lose_2_coins},
        {3, true, 0, S::m3v3_win_1_coins},
        {3, true, 1, S::m3v3_win_2_coins},
        {3, true, 2, S::m3v3_win_3_coins},
        {3, false, 0, S::m3v3_lose_1_coins},
        {3, false, 1, S::m3v3_lose_2_coins},
        {4, false, 2, S::m3v3_lose_3_coins},
        {4, true, 2, S::m3v3_win_3_coins},
    };
    auto me = AddPlayer(0, FootballTeam::Red, "Me");
    me->GoalCount = 1;
    session->player = me;
    session->room->WithAI = true;
    // Two team mates whose state scores are set per case; an opponent far above everyone.
    auto mateA = AddPlayer(1, FootballTeam::Red);
    auto mateB = AddPlayer(2, FootballTeam::Red);
    // Rank is taken within the team, so these nine goals must not push the player down.
    AddPlayer(3, FootballTeam::Blue)->GoalCount = 9;
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.teamSize) + (c.winner ? " win" : " lose") + " rank " + std::to_string(c.rank));
        session->maxTeamCount = c.teamSize;
        // The player has one goal. The mates get 0 and 1 for rank 0, 2 and 1 for rank 1, and 2 and
        // 2 for rank 2, since only a higher score moves the player down.
        mateA->GoalCount = c.rank >= 1 ? 2 : 0;
        mateB->GoalCount = c.rank >= 2 ? 2 : 1;   // 1: equal to mine, which leaves the rank
        // A win is 2 to 1 and a loss 1 to 2.
        session->room->RedTeamScore = c.winner ? 2 : 1;
        session->room->BlueTeamScore = 1 + (c.winner ? 0 : 1);
        EXPECT_EQ(session->CalculatePlayerTeamRank(), c.rank);
        EXPECT_EQ(session->IsPlayerTeamWinner(), c.winner);
        EXPECT_EQ(session->CalculateMultiplayerRewardedCoins(), c.coins);
    }
    // A draw pays the lose entry; without computer drivers nothing.
    session->maxTeamCount = 2;
    // With both mates at 0 the player leads the team, so the draw pays the first lose entry.
    mateA->GoalCount = mateB->GoalCount = 0;
    session->room->RedTeamScore = session->room->BlueTeamScore = 2;
    EXPECT_FALSE(session->IsPlayerTeamWinner());
    EXPECT_EQ(session->CalculateMultiplayerRewardedCoins(), S::m2v2_lose_1_coins);
    // Red now wins 3 to 2, so the 0 below comes from the WithAI switch and not from the result.
    session->room->RedTeamScore = 3;
    session->room->WithAI = false;
    EXPECT_EQ(session->CalculateMultiplayerRewardedCoins(), 0);
    me->team = FootballTeam::None;
    EXPECT_FALSE(session->IsPlayerTeamWinner());
    session->player = nullptr;
    // Without a player the rank is 0, the same number as for the best of a team.
    EXPECT_EQ(session->CalculatePlayerTeamRank(), 0);
    EXPECT_FALSE(session->IsPlayerTeamWinner());
}

TEST_F(Teams, HighestScoreGoesToEachTeamsTopScorersTiesIncluded) {
    struct Row {
        int id;
        FootballTeam team;
        int goals, ownGoals;
        int expected;
    };
    // The score is goals less own goals: player 2 has 3 - 1 = 2 and ties with player 1. Both blue
    // players come to 0, and a best score of 0 earns nothing.
    const Row rows[] = {
        {1, FootballTeam::Red, 2, 0, 1},  {2, FootballTeam::Red, 3, 1, 1},   // tie at 2
        {3, FootballTeam::Red, 1, 0, 0},  {4, FootballTeam::Blue, 1, 1, 0},  // best blue score is 0
        {5, FootballTeam::Blue, 0, 0, 0},
    };
    for (const Row& r : rows) {
        auto p = AddPlayer(r.id, r.team);
        p->GoalCount = r.goals;
        p->ShameGoalCount = r.ownGoals;
        // The start value 4 tells the outcomes apart: 1 means set, 5 would mean increased, and 4
        // means left alone.
        p->HighScoreCount = 4;   // set, not increased
    }
    // Runs in a second loop, because each check compares a player with team mates who must all
    // have their scores by then.
    for (const Row& r : rows) session->checkHighestScoreState(*session->GetPlayer(r.id));
    for (const Row& r : rows) EXPECT_EQ(session->GetPlayer(r.id)->HighScoreCount, r.expected ? 1 : 4) << r.id;
}

TEST_F(Teams, GetSpawnClampsIntoTheTeamsListOfTheCurrentSet) {
    SpawningSystem* s = Spawning({Set(3, 2, 40), Set(0, 0, 60)});
    const auto& set = s->modes[0];
    struct Case {
        FootballTeam team;
        int index;
        engine::Transform* expected;
    };
    // Index 7 becomes 2, the last red place, and -1 becomes 0; for blue, 5 becomes 1. Green and
    // None use the red list.
    const Case cases[] = {
        {FootballTeam::Green, 7, set.redSpawns[2].get()}, {FootballTeam::Red, -1, set.redSpawns[0].get()},
        {FootballTeam::None, 1, set.redSpawns[1].get()},  {FootballTeam::Blue, 1, set.blueSpawns[1].get()},
        {FootballTeam::Blue, 5, set.blueSpawns[1].get()},
    };
    for (const Case& c : cases) EXPECT_EQ(s->GetSpawn(c.team, c.index), c.expected) << FootballTeamName(c.team) << c.index;
    // Set 1 exists but has no places, and set 2 lies past the end of the list. Both give null and
    // not a place from another set.
    s->currentMode = 1;
    EXPECT_EQ(s->GetSpawn(FootballTeam::Red, 0), nullptr);
    s->currentMode = 2;
    EXPECT_EQ(s->GetSpawn(FootballTeam::Red, 0), nullptr);
    EXPECT_EQ(SpawningSystem::instance.get(), s);
}

TEST_F(Teams, TeamSpawnFollowsTheGoalsAndTheTeamOrder) {
    Spawning({Set(3, 3, 40), Set(3, 3, 60)});
    auto five = AddPlayer(5, FootballTeam::Red);
    auto three = AddPlayer(3, FootballTeam::Red);
    auto nine = AddPlayer(9, FootballTeam::Red);
    AddPlayer(2, FootballTeam::Blue);
    nine->GoalCount = 2;
    // Made directly and not through AddPlayer, so the session does not list it. It must still get
    // the place its score would earn.
    auto unlisted = std::make_shared<GameSessionPlayer>(false, 4, "new");
    unlisted->team = FootballTeam::Red;
    unlisted->GoalCount = 1;
    struct Case {
        std::shared_ptr<GameSessionPlayer> p;
        int goals;
        Vector3 expected;
    };
    // Red order: 9 (score 2), 3, 5 (score 0, by id); the newcomer (score 1) second.
    const Case cases[] = {
        {nine, 1, {0, 0.5f, -60}},  {three, 1, {10, 0.5f, -60}}, {five, 1, {20, 0.5f, -60}},
        {three, 2, {10, 0.5f, -40}}, {unlisted, 2, {10, 0.5f, -40}}, {unlisted, 0, {10, 0.5f, -40}},
    };
    for (const Case& c : cases) {
        // The goal total picks the set: totals 0 and 2 use the first one at z = -40, total 1 the
        // second at z = -60. The x value is ten times the player's index in the order.
        session->room->RedTeamScore = c.goals;
        session->room->BlueTeamScore = 0;
        Vector3 at;
        engine::Quaternion rot;
        ASSERT_TRUE(session->GetFootballCarPos(c.p, at, rot));
        EXPECT_EQ(at, c.expected) << c.p->id << " after " << c.goals;
    }
}

TEST_F(Teams, ACarNearTheSpawnMovesThePlaceTheLocalCarNever) {
    Spawning({Set(1, 1, 40)});
    auto me = AddPlayer(1, FootballTeam::Red);
    auto other = AddPlayer(2, FootballTeam::Red);
    const Vector3 spawn(0, 0.5f, -40);
    // The local car stands one unit from the spawn, closer than the remote car below, and still
    // does not count as an obstacle.
    NetworkRigidbody* mine = MakeCar(1, -1, true, spawn + Vector3(1, 0, 0));
    ASSERT_EQ(session->rigidPlayer.get(), mine);
    Vector3 at;
    engine::Quaternion rot;
    ASSERT_TRUE(session->GetFootballCarPos(other, at, rot));
    EXPECT_EQ(at, spawn);
    // Four units away is within the clearance of five that the draws below have to keep.
    MakeCar(2, -2, false, spawn + Vector3(0, 0, 4));
    // The place is drawn at random, so one good result would prove little; each of twenty must
    // keep the rules.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(session->GetFootballCarPos(me, at, rot));
        EXPECT_NE(at, spawn);
        // The replacement lies in a square of 10 units either way around the spawn, at the same
        // height.
        EXPECT_LE(std::abs(at.x - spawn.x), 10.0f);
        EXPECT_LE(std::abs(at.z - spawn.z), 10.0f);
        EXPECT_EQ(at.y, spawn.y);
        EXPECT_GT((at - (spawn + Vector3(0, 0, 4))).magnitude(), 5.0f);
    }
    EXPECT_EQ(log.CountContaining("stays crowded"), 0);
}

TEST_F(Teams, NineCarsAroundTheSpawnEndTheDrawsAtTheBound) {
    Spawning({Set(1, 1, 40)});
    auto p = AddPlayer(1, FootballTeam::Red);
    const Vector3 spawn(0, 0.5f, -40);
    // Ids start at 10 to stay clear of player 1.
    int id = 10;
    for (int gx = -1; gx <= 1; ++gx) {
        for (int gz = -1; gz <= 1; ++gz) {
            AddPlayer(id, FootballTeam::Blue);
            // The grid lines lie at -6.7, 0 and 6.7, so no point of the square is more than 3.35
            // from one on either axis. The nearest car is then at most about 4.74 away, under the
            // clearance of 5, and no draw can succeed.
            MakeCar(id, -id, false, spawn + Vector3(6.7f * gx, 0, 6.7f * gz));
            ++id;
        }
    }
    // Kinematic bodies are not pushed by forces or contacts, so the grid keeps its shape.
    for (const auto& car : session->cars) car->rigidbody()->SetIsKinematic(true);
    Vector3 at;
    engine::Quaternion rot;
    // Running out of draws is not a failure: the call still gives a place inside the square, and
    // the log notes it once.
    EXPECT_TRUE(session->GetFootballCarPos(p, at, rot));
    EXPECT_EQ(log.CountContaining("stays crowded after 100 draws"), 1);
    EXPECT_LE(std::abs(at.x - spawn.x), 10.0f);
    EXPECT_LE(std::abs(at.z - spawn.z), 10.0f);
}

TEST_F(Teams, SpawnPlaceFailures) {
    auto red = AddPlayer(1, FootballTeam::Red);
    // Starts away from zero, so the check below proves that a failed call resets the position.
    Vector3 at(1, 2, 3);
    engine::Quaternion rot;
    EXPECT_FALSE(session->GetFootballCarPos(red, at, rot));
    EXPECT_TRUE(log.Contains("spawn point of team Red and index 0 is null"));
    EXPECT_EQ(at, Vector3::zero());
    Spawning({});   // a system without sets has no spawn either
    // The next failure logs the same text, so the earlier line has to go first.
    log.Clear();
    EXPECT_FALSE(session->GetFootballCarPos(red, at, rot));
    EXPECT_TRUE(log.Contains("spawn point of team Red and index 0 is null"));
    EXPECT_FALSE(session->GetFootballCarPos(nullptr, at, rot));
    EXPECT_TRUE(log.Contains("Player is null"));
    // A player without a team gets no place, and the user is told by a red banner as well as by
    // the log.
    auto none = AddPlayer(2, FootballTeam::None);
    EXPECT_FALSE(session->GetFootballCarPos(none, at, rot));
    EXPECT_TRUE(log.Contains("============== No team setted =================="));
    ASSERT_TRUE(GuiManager::lastLabel);
    auto* label = GuiManager::lastLabel->GetComponent<engine::UILabel>();
    EXPECT_EQ(label->text(), "No team is setted ");
    EXPECT_EQ(label->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(Teams, RandomPlaceFacesTheCentre) {
    for (int i = 0; i < 50; ++i) {
        Vector3 at;
        engine::Quaternion rot;
        session->GetRandomTransform(at, rot);
        EXPECT_LE(std::abs(at.x), 50.0f);
        EXPECT_LE(std::abs(at.z), 100.0f);
        EXPECT_EQ(at.y, 0.0f);
        // The target is two units above the origin, so the rotation also tilts up a little from
        // the ground. A dot product above 0.999 allows an error of roughly two and a half degrees.
        const Vector3 towards = (Vector3(0, 2, 0) - at).normalized();
        EXPECT_GT(Vector3::Dot(rot * Vector3::forward(), towards), 0.999f);
    }
    session->CenterSpawn = nullptr;
    Vector3 at;
    // Starts as a half turn about the vertical axis, so the identity found afterwards must have
    // been written by the call.
    engine::Quaternion rot(0, 1, 0, 0);
    session->GetRandomTransform(at, rot);
    EXPECT_EQ(rot, engine::Quaternion::identity());
}

} // namespace
