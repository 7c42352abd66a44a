// The offline two-against-two set-up: teams from one draw, the drivers and their cars at the
// team spawns, the match clock, and the restart from the score card.
#include <gtest/gtest.h>

#include <set>

#include "DrivingFixture.h"
#include "content/AICarsContent.h"
#include "content/SoccerArenaSpawns.h"
#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "replay/SessionFlowActions.h"
#include "session/arena/SpawningSystem.h"
#include "ui/NoFuelMessage.h"
#include "ui/ProgressLoadingLevel.h"

namespace {

using Team = FootballTeam;

// Puts the driving fixture into the two-against-two scene. RenderSystem's switch is static and
// would stay off for later tests, so TearDown turns it on again before the base class clears up. A
// test picks its team draw by calling Ready itself, as SetUp takes no argument.
class TwoVersusTwoSetup : public DrivingFixture {
protected:
    void TearDown() override {
        engine::RenderSystem::SetEnabled(true);
        DrivingFixture::TearDown();
    }
    // The scene with the arena's spawn sets; the team draw scripted.
    void Ready(std::uint32_t draw) {
        // Rendering goes off before Build makes the scene, so the match is set up headless. The
        // order below matters too: the spawn sets, the shortened clock and the scripted draw must
        // all be in place before the first step, since teams and cars are made while StepUntil
        // runs.
        engine::RenderSystem::SetEnabled(false);
        content::RegisterAICarsContent();
        Build("singleAI");
        content::BuildSoccerArenaSpawns(session->gameObject());
        // Eight seconds keep the clock test short; its expected ticks, 7 down to 0, follow from
        // this number.
        session->DefaultTime = 8.0f;
        random.next = {draw};
        // Set-up is spread over several steps, so this waits for four cars and four players, at
        // most 300 steps. Comparing both lists keeps a test from starting while one of them is
        // still filling.
        ASSERT_TRUE(StepUntil([&] { return session->cars.size() == 4 && session->cars.size() == session->playerList.size(); }, 300));
        Step();
    }
    // Collects the clock records in the order they were recorded, searching the whole log anew at
    // each call. The pointers belong to session->actions and hold only while those records live.
    std::vector<const SetTimeAction*> Ticks() const {
        std::vector<const SetTimeAction*> out;
        for (const auto& a : session->actions) {
            if (a->TypeId == 24) out.push_back(static_cast<const SetTimeAction*>(a.get()));
        }
        return out;
    }
    // Gives the first creation record for the car id, or null when there is none. The TypeId test
    // must stand before the cast, because a static_cast does not check what the record really is.
    const CreateCarAction* CarRecord(int carId) const {
        for (const auto& a : session->actions) {
            if (a->TypeId == 5 && static_cast<const CreateCarAction&>(*a).CarId == carId) return static_cast<const CreateCarAction*>(a.get());
        }
        return nullptr;
    }
};

// Draws 50 and 51 sit on the two sides of the switch: with 0 and 50 the local player is Blue, with
// 51 and 99 Red.
TEST_F(TwoVersusTwoSetup, OneDrawSplitsTheTeamsAndTheDriversTakeTheirSpawns) {
    struct Case {
        std::uint32_t draw;
        Team local;
    };
    for (const Case& c : {Case{50, Team::Blue}, Case{51, Team::Red}, Case{0, Team::Blue}, Case{99, Team::Red}}) {
        SCOPED_TRACE(c.draw);
        // gtest has already called SetUp once and will call TearDown after the body. Tearing down
        // first in each round keeps the pairs balanced and gives every draw a fresh session.
        TearDown();
        SetUp();
        Ready(c.draw);
        const Team other = c.local == Team::Blue ? Team::Red : Team::Blue;
        ASSERT_TRUE(session->player);
        EXPECT_EQ(session->player->id, 0);
        EXPECT_EQ(session->player->team, c.local);
        EXPECT_EQ(session->player->profileId, ConfigFile::UserId());
        // Drivers 101 and 102 are the opponents and 103 is the partner. With draw 50 the player is
        // Blue, so the row reads Red, Red, Blue.
        const Team expected[] = {other, other, c.local};
        const std::int32_t ids[] = {101, 102, 103};
        for (int i = 0; i < 3; ++i) {
            auto d = session->GetPlayer(ids[i]);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->team, expected[i]) << ids[i];
            EXPECT_TRUE(d->isAI);
            EXPECT_EQ(d->Country, ConfigFile::defaultFlag);
        }
        // The four recorded together, the local player first.
        const AddPlayersAction* added = nullptr;
        // The loop does not stop at a match, so the last such record is the one checked; it must
        // hold all four players.
        for (const auto& a : session->actions) {
            if (a->TypeId == 14) added = static_cast<const AddPlayersAction*>(a.get());
        }
        ASSERT_TRUE(added);
        ASSERT_EQ(added->players.size(), 4u);
        EXPECT_EQ(added->players[0]->id, 0);
        EXPECT_EQ(added->players[3]->id, 103);

        std::set<std::string> models;
        // Car ids run downwards while player ids run up: -1 is the local player's car, then -2
        // belongs to 101, -3 to 102 and -4 to 103.
        const std::int32_t carIds[] = {-2, -3, -4};
        ASSERT_NE(CarRecord(-1), nullptr);
        EXPECT_FALSE(CarRecord(-1)->IsAI);
        for (int i = 0; i < 3; ++i) {
            const CreateCarAction* car = CarRecord(carIds[i]);
            ASSERT_NE(car, nullptr) << carIds[i];
            EXPECT_EQ(car->PlayerId, ids[i]);
            EXPECT_TRUE(car->IsAI);
            // rfind with start 0 can match only at the beginning, so this is a prefix test.
            EXPECT_EQ(car->PrefabName.rfind("AIcars/", 0), 0u) << car->PrefabName;
            models.insert(car->PrefabName);
            // At the driver's team spawn of set 0, by team order (101, 102; the player, 103).
            auto* spawn = SpawningSystem::instance->GetSpawn(expected[i], i == 0 ? 0 : 1);
            ASSERT_NE(spawn, nullptr);
            EXPECT_EQ(car->Position, spawn->position()) << ids[i];
        }
        // A set drops duplicates, so a size of three proves that no two drivers got the same car
        // model.
        EXPECT_EQ(models.size(), 3u);
        for (const auto& car : session->cars) EXPECT_TRUE(car->teleported) << car->sessionId;
    }
}

// From 8 s the clock should record 7, 6 and so on to 0, one record a second, and then a single
// game over. The holds in the middle must add no record and lose none.
TEST_F(TwoVersusTwoSetup, TheClockTicksEachGameSecondOfOpenPlayThenEndsTheGameOnce) {
    Ready(10);
    session->SessionStart();
    // Stops once the countdown is over but before the first tick, which shows that the countdown
    // takes nothing off the clock.
    ASSERT_TRUE(StepUntil([&] { return session->goCounterDone && session->timeLeft == 8.0f; }, 400));
    // Two ticks pass before the first hold, so the interval between them is undisturbed and can be
    // measured at the end.
    ASSERT_TRUE(StepUntil([&] { return Ticks().size() == 2; }, 200));
    // Paused, a goal replay playing, the window after a goal: the clock stands.
    const auto held = [&](const std::function<void(bool)>& set) {
        const std::size_t before = Ticks().size();
        set(true);
        // 2.5 s is long enough for two ticks in open play, so an unchanged count shows that the
        // clock really stood still.
        RunSeconds(2.5, 0.02);
        EXPECT_EQ(Ticks().size(), before);
        set(false);
    };
    held([&](bool on) { session->gamePaused = on; });
    held([&](bool on) { session->isReplayPlaying = on; });
    session->lastGoalTime = session->currentTime;   // 0 + 2 + 1 s after it
    // 2.9 s ends just inside the three-second window, so a window noticeably shorter would let a
    // third tick through and fail here.
    RunSeconds(2.9, 0.02);
    EXPECT_EQ(Ticks().size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return session->isGameOver; }, 2000));
    // Playing on for three seconds after the end would reveal ticks below zero or a second game
    // over.
    RunSeconds(3.0, 0.02);
    const auto ticks = Ticks();
    ASSERT_EQ(ticks.size(), 8u);
    // Tick i carries 7 - i: the first says 7 and the eighth, i = 7, says 0.
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i]->TimeLeft, 7.0f - static_cast<float>(i));
    // Only the gap between the first two ticks is compared, since the holds stretch the later
    // ones.
    for (std::size_t i = 1; i < 2; ++i) EXPECT_NEAR(ticks[i]->TimeStart - ticks[i - 1]->TimeStart, 1.0f, 0.021f);
    int overs = 0;
    for (const auto& a : session->actions) overs += a->TypeId == 20 ? 1 : 0;
    EXPECT_EQ(overs, 1);
}

// The mode is tried first with fuel in hand, so a refusal there can come only from the mode. Fuel
// is then taken away in the right mode, which leaves it as the only reason for the message.
TEST_F(TwoVersusTwoSetup, RestartReloadsWithFuelAsksForFuelWithoutAndOnlyInThisMode) {
    Ready(10);
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    // A restart loads the scene that is already active, so only requests naming that scene count.
    const auto requests = [&] {
        int n = 0;
        for (const auto& r : ProgressLoadingLevel::requests) n += r.levelName == scene ? 1 : 0;
        return n;
    };
    // The request list is static, so entries from before would otherwise be added to the counts.
    ProgressLoadingLevel::requests.clear();
    SetProfileFuel(3.0f);
    session->mode = GameSession::Mode::SingleFree;
    session->gameObject()->SendMessage("sendRestartGameRPC");
    EXPECT_EQ(requests(), 0);
    session->mode = GameSession::Mode::SingleAI;
    session->gameObject()->SendMessage("sendRestartGameRPC");
    EXPECT_EQ(requests(), 1);
    EXPECT_FALSE(engine::FindObjectOfType<NoFuelMessage>());
    // Without fuel the count must stay at 1, the request made above, and the message must appear
    // instead. This time the method is called directly rather than by name through SendMessage.
    SetProfileFuel(0.0f);
    session->sendRestartGameRPC();
    EXPECT_EQ(requests(), 1);
    EXPECT_TRUE(engine::FindObjectOfType<NoFuelMessage>());
}

} // namespace
