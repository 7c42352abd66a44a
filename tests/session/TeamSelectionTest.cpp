// The team-choice screen of an online match on the in-process hub: auto-join, the countdown,
// the confirmation, the re-apply when a team fills up, the back button and the format panel.
#include <gtest/gtest.h>

#include "OnlineSessionFixture.h"
#include "content/DialogTemplates.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/RoomExt.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "session/arena/TeamSelection.h"
#include "support/LogCapture.h"
#include "ui/GuiManager.h"

namespace {

// Runs the team-choice screen against a session in an in-process room and steps time until a
// choice is made, confirmed or changed. AloneIn makes the local client the master, so its choices
// are answered by itself; tests that add a peer first give that role to a client that stays
// silent. The session comes before the screen, and Initialize ties the two together. Results are
// read from the player's team property, the screen's fields and the active state of its children.
class TeamSelection : public OnlineSessionFixture {
protected:
    void SetUp() override {
        OnlineSessionFixture::SetUp();
        // The templates are registered before the manager is built, so that banners can be made
        // from them.
        content::RegisterDialogTemplates();
        content::BuildSceneGuiManager();
    }
    void TearDown() override {
        GuiManager::ResetForTests();
        OnlineSessionFixture::TearDown();
    }
    // Parents the new object to the screen, so the screen has to exist before the first call.
    engine::GameObject* Child(const char* name) {
        auto* g = engine::GameObject::Create(name);
        g->transform()->SetParent(screen->gameObject()->transform(), false);
        return g;
    }
    // The screen with its buttons, waiting view, countdown label and format panels.
    void BuildScreen() {
        // The fixture has the same name as the component, so the leading :: is needed to reach the
        // component.
        screen = engine::GameObject::Create("TeamSelection")->AddComponent<::TeamSelection>();
        screen->blueTeamButton = Child("BlueButton");
        screen->redTeamButton = Child("RedButton");
        screen->backButton = Child("BackButton");
        screen->progress = Child("Waiting");
        // The waiting view and the format panels start hidden; one found active later was switched
        // on by the screen.
        screen->progress->SetActive(false);
        screen->timeToJoinLabel = Child("TimeToJoin")->AddComponent<engine::UILabel>();
        screen->_1v1 = Child("_1v1");
        screen->_2v2 = Child("_2v2");
        screen->_3v3 = Child("_3v3");
        screen->ctf = Child("ctf");
        for (auto* panel : {screen->_1v1.get(), screen->_2v2.get(), screen->_3v3.get(), screen->ctf.get()})
            panel->SetActive(false);
    }
    // The game alone in a room of that capacity: the master, its own team writer.
    void AloneIn(std::int32_t capacity) {
        auto& me = Game("me", "id-me");
        Meet({&me}, capacity);
        BuildSession();
        BuildScreen();
    }
    // In these tests 0 stands for no team, 1 for red and 2 for blue.
    std::int32_t MyTeam() const { return PlayerExt::Team(game->LocalPlayer()); }
    bool BannerShows(const std::string& text) const {
        for (auto* label : engine::FindObjectsOfType<engine::UILabel>())
            if (label->text() == text) return true;
        return false;
    }

    ::TeamSelection* screen = nullptr;
};

TEST_F(TeamSelection, TheCountdownJoinsTheSmallerTeamRedOnATie) {
    DebugLogCapture log;
    AloneIn(4);
    screen->Initialize(session);
    Step();
    EXPECT_EQ(MyTeam(), 0);   // both teams open: nothing chosen at once
    // The countdown has reached 0 here, but the team is taken only with the next one-second beat.
    // The check at 15.5 seconds falls between the two.
    StepSeconds(15.5);
    EXPECT_EQ(screen->TimeToJoin, 0);
    EXPECT_EQ(screen->timeToJoinLabel->text(), "0");
    EXPECT_EQ(MyTeam(), 0);
    StepSeconds(1.0);
    EXPECT_TRUE(log.Has("Join less team"));
    EXPECT_TRUE(log.Has("Blue team count 0 , Red team count 0"));
    // Both teams count 0, and the tie goes to red, which is 1.
    EXPECT_EQ(MyTeam(), 1);
    StepSeconds(0.6);
    EXPECT_FALSE(screen->gameObject()->activeSelf());   // confirmed: the screen closes
}

TEST_F(TeamSelection, OnlyOneJoinableTeamIsJoinedAtOnce) {
    auto& master = AddPeer("ann", "id-a");
    auto& me = Game("me", "id-me");
    Meet({master.client.get(), &me}, 4);
    // A room for four has two seats a side, so a red count of 2 leaves blue as the one open team.
    // The steps after it bring the property to the local client before the screen reads it.
    master->SetRoomProperties({{std::string("RedPlayersCount"), std::int32_t{2}}});
    Step(3);
    BuildSession();
    BuildScreen();
    screen->Initialize(session);
    // No step is run after Initialize: the choice is made inside that call.
    EXPECT_EQ(screen->selectedTeam, FootballTeam::Blue);
    EXPECT_TRUE(screen->joinBluePressed);
    EXPECT_FALSE(screen->timeToJoinLabel->gameObject()->activeSelf());
    EXPECT_TRUE(screen->autoJoinDone);
}

TEST_F(TeamSelection, AChoiceOfAFullTeamTurnsToTheOtherAtTheNextReapply) {
    DebugLogCapture log;
    auto& master = AddPeer("ann", "id-a");
    auto& me = Game("me", "id-me");
    Meet({master.client.get(), &me}, 2);   // one seat a side
    BuildSession();
    BuildScreen();
    screen->Initialize(session);
    screen->JoinBlueClicked();   // the master does not answer: the choice waits
    Step(2);
    EXPECT_TRUE(screen->progress->activeSelf());
    EXPECT_FALSE(screen->blueTeamButton->activeSelf());
    EXPECT_FALSE(screen->redTeamButton->activeSelf());
    // Together with the 0.5 seconds below this brackets the re-apply at about three seconds. The
    // choice is still blue just before it.
    StepSeconds(2.7);
    EXPECT_EQ(screen->selectedTeam, FootballTeam::Blue);
    // Team 2 is blue, so the master takes the single blue seat while the local choice is still
    // waiting.
    master->SetPlayerProperties(master.actor(), {{std::string("FootballTeam"), std::int32_t{2}}});
    StepSeconds(0.5);
    EXPECT_EQ(screen->selectedTeam, FootballTeam::Red);
    EXPECT_TRUE(BannerShows("Blue Team is full, will join red"));
    // The new choice of red also goes unanswered, so the screen stays open.
    EXPECT_TRUE(screen->gameObject()->activeSelf());
}

TEST_F(TeamSelection, AConfirmedTeamClosesTheScreenAndResumesAPausedGame) {
    AloneIn(6);
    engine::GameObject::Create("HUD")->AddComponent<GUIManager>();
    screen->Initialize(session);
    session->gamePaused = true;
    // Only the difference counts, so pause calls made during setup do not matter.
    const int pauses = session->pauseGameCalls;
    screen->JoinRedClicked();
    Step(2);
    EXPECT_EQ(MyTeam(), 1);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(session->pauseGameCalls, pauses + 1);   // the pause toggle resumes
    // Opened again with a team: the back button shows and closes it.
    screen->gameObject()->SetActive(true);
    // Activating the screen makes it look at the player's team again, and with team 1 the back
    // button is offered.
    EXPECT_TRUE(screen->backButton->activeSelf());
    screen->gameObject()->SendMessage("BackButtonClicked");
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(TeamSelection, NoBackButtonBeforeATeam) {
    AloneIn(6);
    screen->Initialize(session);
    // Switching the screen off and on repeats what it does on opening, this time for a player
    // without a team.
    screen->gameObject()->SetActive(false);
    screen->gameObject()->SetActive(true);
    EXPECT_FALSE(screen->backButton->activeSelf());
}

TEST_F(TeamSelection, TheFormatPanelFollowsTheTeamSizeOrTheCaptureMode) {
    const struct {
        std::int32_t capacity;
        const char* mode;
        const char* shown;   // "" for none
    } cases[] = {{2, "multiplayer", "_1v1"}, {4, "multiplayer", "_2v2"}, {6, "multiplayer", "_3v3"},
                 {8, "multiplayer", ""}, {4, "captureTheField", "ctf"}};
    for (const auto& c : cases) {
        // A capture room for four shows ctf and not _2v2, so the mode goes before the size. With
        // eight seats no panel fits.
        SCOPED_TRACE(std::to_string(c.capacity) + " " + c.mode);
        AloneIn(c.capacity);
        // Set before Initialize, which picks the panel from it.
        session->room->gameMode = c.mode;
        screen->Initialize(session);
        EXPECT_EQ(session->maxTeamCount, c.capacity / 2);
        for (auto* panel : {screen->_1v1.get(), screen->_2v2.get(), screen->_3v3.get(), screen->ctf.get()})
            EXPECT_EQ(panel->activeSelf(), panel->name() == c.shown) << panel->name();
        // Every round ends with a fresh fixture, because AloneIn needs an empty hub and session.
        // The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(TeamSelection, AStoredTeamOrAWatcherClosesTheScreenAndOfflineItHidesItself) {
    DebugLogCapture log;
    AloneIn(4);
    // The team is stored in the room before Initialize, so the screen finds it at once and closes
    // without a choice.
    game->SetPlayerProperties(game->LocalPlayer().actor, {{std::string("FootballTeam"), std::int32_t{2}}});
    Step(2);
    screen->Initialize(session);
    EXPECT_TRUE(log.Has("Already has team 2"));
    EXPECT_FALSE(screen->gameObject()->activeSelf());

    // Opened again by hand, so that the next step has something to hide once the session is no
    // longer online.
    screen->gameObject()->SetActive(true);
    session->gameType = GameSession::GameType::Single;
    session->mode = GameSession::Mode::SingleFree;
    Step();
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(log.Has("========================== Not multiplayer "));
}

} // namespace
