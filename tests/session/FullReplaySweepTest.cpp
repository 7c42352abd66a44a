// A scripted offline session played back from copies of its records as a full replay:
// every checkpoint after "Go" looks the same on both forward passes.
#include <gtest/gtest.h>

#include <sstream>

#include "SessionFixture.h"
#include "content/SessionContent.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionPlayer.h"
#include "session/arena/NetworkBall.h"

namespace {

// Records a scripted match on a live session, then replays copies of its records on a freshly
// built one by seeking through time. State turns the session into one line of text per checkpoint,
// so two passes are equal only when the cars, players, team sizes and flags in those lines agree.
class FullReplaySweep : public SessionFixture {
protected:
    // Plays the script on the live session: 20 s of records.
    void Script() {
        auto at = [this](float t) { session->currentTime = t; };
        at(0.0f);
        // A mode whose offline set-up records nothing of its own.
        session->SessionInit("SessionArena", GameSession::Mode::Multiplayer, GameSession::GameType::Single, 46000.0, false);
        AddPlayer(1, FootballTeam::Red, "Ann");
        AddPlayer(2, FootballTeam::Blue, "Bob");
        session->SetMyPlayer(1);
        session->CreateBall(1, 0, true);
        MakeCar(1, -1, true, {0, 0.5f, 0});
        MakeCar(2, -2, false, {10, 0.5f, 0});
        // Counts 3, 2, 1, 0 land at 1, 2, 3 and 4 s, so the last count falls at 4 s, where
        // ForwardPass starts collecting.
        for (int count = 3; count >= 0; --count) {
            at(4.0f - static_cast<float>(count));
            session->ShowCount(count);
        }
        at(6.0f);
        session->PauseGame();
        at(8.0f);
        session->PauseGame();
        at(11.0f);
        session->DeleteCar(-2);
        at(15.0f);
        session->SetPlayerTeam(2, FootballTeam::Red);
        at(19.0f);
        session->ShowGameOver();
    }

    // Cars and players are listed in the order the session holds them, so a replay that rebuilt
    // them in another order would also fail the comparison. "f" marks a car whose body has all its
    // constraints frozen.
    std::string State() const {
        std::ostringstream s;
        s << "cars";
        for (const auto& car : session->cars) {
            if (!car) continue;
            s << " " << car->sessionId << (car->gameObject()->activeSelf() ? "+" : "-")
              << (car->rigidbody()->constraints() == engine::RigidbodyConstraints::FreezeAll ? "f" : "");
        }
        s << " players";
        for (const auto& p : session->playerList) s << " " << p->id << ":" << static_cast<int>(p->team);
        s << " red " << session->redTeam.size() << " blue " << session->blueTeam.size();
        s << " paused " << session->gamePaused << " over " << session->isGameOver;
        if (session->myBall) {
            s << " ball " << (session->myBall->rigidbody->constraints() == engine::RigidbodyConstraints::FreezeAll);
        }
        return s.str();
    }

    void SeekTo(float time) {
        // The direction must be worked out before currentTime is overwritten; an equal time counts
        // as forward.
        const bool forward = time >= session->currentTime;
        session->currentTime = time;
        if (forward) {
            for (const auto& a : session->actions) a->Seek(session, true, session->currentTime);
        } else {
            // Going back visits the records last to first, so a later change is undone before the
            // one it builds on, such as deleting car -2 before making it.
            for (auto it = session->actions.rbegin(); it != session->actions.rend(); ++it) {
                (*it)->Seek(session, false, session->currentTime);
            }
        }
    }

    std::vector<std::string> ForwardPass() {
        std::vector<std::string> states;
        // Steps of 0.5 are exact in a float, so the loop does reach 20. Entry 0 is 4 s, entry 5 is
        // 6.5 s, and a pass returns 33 states.
        for (float t = 0.5f; t <= 20.0f; t += 0.5f) {
            SeekTo(t);
            if (t >= 4.0f) states.push_back(std::to_string(t) + " " + State());
        }
        return states;
    }
};

TEST_F(FullReplaySweep, BothForwardPassesShowTheSameMatch) {
    Script();
    // The copies must be taken now, because the session that holds the originals is destroyed
    // next.
    ActionList copies = GameSessionData::CopyActions(session->actions);
    ASSERT_GT(copies.size(), 10u);
    engine::DestroyImmediate(session->gameObject());
    RunFrames(1);
    content::BuildSessionObjects();
    session = GameSession::Instance.get();
    ASSERT_NE(session, nullptr);
    GameManager::IsFullReplay = true;
    session->actions = std::move(copies);
    session->currentTime = 0.0f;

    const auto first = ForwardPass();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.front().find("paused 0 over 0"), std::string::npos) << first.front();
    EXPECT_NE(first.back().find("over 1"), std::string::npos) << first.back();
    // One jump from 20 s back to 0 must undo even the players added at time 0; anything left
    // behind could change the second pass.
    SeekTo(0.0f);
    EXPECT_EQ(session->playerList.size(), 0u);
    EXPECT_FALSE(session->gamePaused);
    const auto second = ForwardPass();
    EXPECT_EQ(first, second);
    // While paused (6 to 8 s) the match stands; the deleted car is gone from 11 s.
    EXPECT_NE(first[5].find("paused 1"), std::string::npos) << first[5];
    // Only a car id can print as " -2"; player 2 prints as " 2:".
    EXPECT_EQ(first.back().find(" -2"), std::string::npos) << first.back();
}

} // namespace
