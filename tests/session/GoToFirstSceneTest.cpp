// The in-race exit: online it disconnects, dropping the player's buffered calls, and keeps
// matchmaking out of a room whose match still plays; a press asks for confirmation first.
// Either way the round goes to the profile once, before the closed session.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OnlineSessionFixture.h"
#include "car/input/RelayGUIInput.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "multiplayer/NetworkLobby.h"
#include "profile/GameData.h"
#include "profile/JournalSessionRecords.h"
#include "profile/JournalSoccerRecords.h"
#include "startup/NetworkChecker.h"
#include "support/QueuedRecords.h"
#include "ui/ProgressLoadingLevel.h"
#include "session/arena/GoToFirstScene.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

namespace {

// Shares its name with the component under test, which is why the tests write ::GoToFirstScene for
// the component. The fixture removes the stored nitro counts after each test, so they cannot carry
// over, and turns queued profile records into a list of kinds whose order can be compared.
class GoToFirstScene : public OnlineSessionFixture {
protected:
    void TearDown() override {
        PlayerPrefsWrapper::DeleteKey("NOS");
        PlayerPrefsWrapper::DeleteKey("ConsumedNos");
        OnlineSessionFixture::TearDown();
    }
    // The round's records queued after `mark` (from ActionsQueuedSoFar), by kind.
    static std::vector<std::string> RecordsSince(std::size_t mark) {
        // The queue's order is kept and records of other kinds are skipped, so a stray record does
        // not upset the comparison.
        std::vector<std::string> kinds;
        for (const ActionV0* r : QueuedSince(*GameData::Current(), mark)) {
            if (dynamic_cast<const CompleteGameV0*>(r)) kinds.push_back("complete");
            else if (dynamic_cast<const SessionFinishedV0*>(r)) kinds.push_back("finished");
            else if (dynamic_cast<const SessionClosedByUserV0*>(r)) kinds.push_back("closed");
        }
        return kinds;
    }
};

TEST_F(GoToFirstScene, LeavingAPlayingMatchIgnoresItsRoomButNotAfterGameOver) {
    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "over" : "playing");
        Peer& ann = AddPeer("ann", "id-a");
        Game("me", "id-me");
        Meet({ann.client.get(), game.get()}, 4);
        BuildSession();
        session->gameObject()->AddComponent<InitializeMultiplayerTimeTrialMode>();
        // A lobby has to exist for the ignored room to be seen, and its list is emptied so that
        // only this exit can fill it.
        auto* lobby = engine::GameObject::Create("Lobby")->AddComponent<NetworkLobby>();
        lobby->IgnoreRooms.clear();
        auto* exit = engine::GameObject::Create("Exit")->AddComponent<::GoToFirstScene>();
        Step(2);
        // This is the only difference between the two rounds: with false, room "r" must end up in
        // IgnoreRooms; with true, it must not, because its match is finished.
        session->isGameOver = over;
        exit->gameObject()->SendMessage("OnExit");
        // Leaving goes through the client, so a few frames pass before InRoom is read.
        Step(3);
        EXPECT_TRUE(session->exitProperly);
        EXPECT_FALSE(game->InRoom());
        const bool ignored = std::find(lobby->IgnoreRooms.begin(), lobby->IgnoreRooms.end(), "r") != lobby->IgnoreRooms.end();
        EXPECT_EQ(ignored, !over);
        TearDown();
        SetUp();
    }
}

TEST_F(GoToFirstScene, LeavingOfflineLoadsTheGarageAndRecordsTheClosedSession) {
    BuildSession();
    // Marks the session as offline, so the exit has no room to leave and requests the scene during
    // the press itself: the checks follow with no Step between.
    session->gameType = GameSession::GameType::Single;
    auto* exit = engine::GameObject::Create("Exit")->AddComponent<::GoToFirstScene>();
    Step(2);
    ProgressLoadingLevel::requests.clear();
    GameData::Enable = true;
    GameData* profile = GameData::Current();
    ASSERT_TRUE(profile);
    profile->Destroy();   // no writer thread: records stay queued where the test reads them
    // Taken just before the press, so records queued while the session was built are not counted.
    const std::size_t queued = profile->ActionsQueuedSoFar();
    exit->gameObject()->SendMessage("OnExit");
    EXPECT_TRUE(session->exitProperly);
    ASSERT_FALSE(ProgressLoadingLevel::requests.empty());
    EXPECT_EQ(ProgressLoadingLevel::requests.back().levelName, NetworkChecker::sceneToLoad());
    EXPECT_EQ(RecordsSince(queued), (std::vector<std::string>{"complete", "finished", "closed"}));
}

TEST_F(GoToFirstScene, LeavingSpendsTheNitroUsedAndTellsTheRoundOnceOnlineOrOffline) {
    const struct {
        bool online, overBefore;
        std::vector<std::string> records;
    } cases[] = {
        {false, false, {"complete", "finished", "closed"}},
        {true, false, {"complete", "finished", "closed"}},
        {true, true, {"closed"}},   // game over told the profile already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.online ? "online" : "offline") + (c.overBefore ? ", after game over" : ""));
        if (c.online) {
            Peer& ann = AddPeer("ann", "id-a");
            Game("me", "id-me");
            Meet({ann.client.get(), game.get()}, 4);
        }
        BuildSession();
        // The mode has to be one that spends nitro; free drive leaves the counts alone and the
        // sums below would not move.
        session->mode = GameSession::Mode::SingleBFG;
        if (!c.online) session->gameType = GameSession::GameType::Single;
        auto* exit = engine::GameObject::Create("Exit")->AddComponent<::GoToFirstScene>();
        Step(2);
        GameData::Enable = true;
        PlayerPrefsWrapper::SetInt("NOS", 5);
        PlayerPrefsWrapper::SetInt("ConsumedNos", 1);
        auto* relay = session->gameObject()->GetComponent<RelayGUIInput>();
        ASSERT_TRUE(relay);
        // 1 consumed before plus 2 used now must be stored as 3, within the 5 owned, and 4
        // available minus 2 leaves 2.
        relay->availableNos = 4;
        relay->consumedNos = 2;
        GameData::Current()->Destroy();   // no writer thread: records stay queued where the test reads them
        // Here the round is told before the mark is taken, so its "complete" and "finished"
        // records fall outside the list and only "closed" is new. The same 3 and 2 are expected as
        // in the other rows, because the exit must not spend the nitro again.
        if (c.overBefore) session->RegisterStats();
        const std::size_t queued = GameData::Current()->ActionsQueuedSoFar();
        exit->gameObject()->SendMessage("OnExit");
        Step(2);
        EXPECT_EQ(PlayerPrefsWrapper::GetInt("ConsumedNos"), 3);
        EXPECT_EQ(relay->availableNos, 2);
        EXPECT_EQ(RecordsSince(queued), c.records);
        // The fixture is rebuilt after each row, so the room, relay and queued records of one row
        // do not reach the next.
        TearDown();
        SetUp();
    }
}

} // namespace
