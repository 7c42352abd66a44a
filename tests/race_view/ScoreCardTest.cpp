// The score card: opening and closing, statistics, the winner mark at game over, team boards
// and their rows (names, scores, pictures, flags, coins) and the highlight a tap moves.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/hud/RankBoard.h"
#include "race_view/hud/ScoreCard.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"
#include "startup/ScoreConfig.h"
#include "support/EngineFixture.h"
#include "ui/UITextureDynamic.h"

namespace {

using PlayerPtr = std::shared_ptr<GameSessionPlayer>;

// Builds a score card with two team boards and their rows by hand, then checks what it shows for a
// given session. Tests put players, cars and room scores into the GameSession, call Show, Refresh
// or Setup, and read labels, textures and active flags. Team scores travel from the room into a
// board's score text, and the winner is worked out from that text. Tests that use the card call
// MakeCard first, since it creates the boards and runs the frame in which they initialise; board
// tests without a card run that frame themselves. TearDown restores the static settings that tests
// change.
class ScoreCardFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        session = engine::GameObject::Create("MAIN")->AddComponent<GameSession>();
        // The room holds the team scores and the WithAI flag, which tests write through this
        // pointer.
        session->room = std::make_shared<GameSessionRoom>();
    }
    void TearDown() override {
        // One test sets this to zero, and the "15x" label expected elsewhere depends on the value
        // put back here.
        ScoreConfig::Football_Goal_Count = 15;
        ConfigFile::underDebugging = false;
        GameManager::IsFullReplay = false;
        EngineFixture::TearDown();
    }
    // A null parent leaves the new object at the root of the scene.
    engine::GameObject* Under(engine::GameObject* parent, const std::string& name) {
        auto* child = engine::GameObject::Create(name);
        if (parent) child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    template <class T> T* Part(engine::GameObject* parent, const std::string& name) {
        return Under(parent, name)->AddComponent<T>();
    }
    // Makes one board row with each of its parts on a child object of its own, so that a test can
    // check any part separately.
    RankItem* MakeRow(engine::GameObject* board, int i) {
        auto* object = Under(board, "row" + std::to_string(i));
        auto* row = object->AddComponent<RankItem>();
        row->bgTexture = Part<UITextureDynamic>(object, "bg");
        row->bgTexture_me = Part<UITextureDynamic>(object, "bg_me");
        row->avatar = Part<engine::UITexture>(object, "avatar");
        row->vipTexture = Part<UITextureDynamic>(object, "vip");
        row->flagTexture = Part<UITextureDynamic>(object, "flag");
        row->nameLabel = Part<engine::UILabel>(object, "name");
        row->countLabel = Part<engine::UILabel>(object, "count");
        row->scoreLabel = Part<engine::UILabel>(object, "score");
        row->coinsLabel = Part<engine::UILabel>(object, "coins");
        row->coinsIcon = Part<UITextureDynamic>(object, "coin");
        return row;
    }
    RankBoard* MakeBoard(const std::string& name, int rows) {
        // Without a card the board stands alone at the root, and its rows are entered in no card's
        // allRows.
        auto* object = Under(card ? card->gameObject() : nullptr, name);
        // These three children are not assigned to the board. It looks them up itself, so they
        // exist before the component is added, and clubTitle, clubScore and clubBg can be used
        // only after a frame has run. The win image, in contrast, is handed over directly.
        Part<engine::UILabel>(object, "Club_Name");
        Part<engine::UILabel>(object, "Club_Rank");
        Part<UITextureDynamic>(object, "header");
        auto* board = object->AddComponent<RankBoard>();
        board->winImage = Part<UITextureDynamic>(object, "win");
        for (int i = 0; i < rows; ++i) {
            board->rankRows.emplace_back(MakeRow(object, i));
            // The card needs the rows of both boards in one list besides each board's own.
            if (card) card->allRows.emplace_back(board->rankRows.back());
        }
        return board;
    }
    void MakeCard() {
        auto* object = engine::GameObject::Create("ScoreCard");
        // Must be set before MakeBoard is called, which reads it to choose the parent and to fill
        // allRows.
        card = object->AddComponent<ScoreCard>();
        card->gui = Under(object, "panel");
        card->gui_back_camera = Under(object, "camera");
        card->collider = object->AddComponent<engine::BoxCollider>();
        card->exitButton = Under(object, "exit");
        card->restartButton = Under(object, "restart");
        card->freeNosButton = Under(object, "nos");
        card->rankBoardRed = MakeBoard("red", 3);
        card->rankBoardBlue = MakeBoard("blue", 3);
        // The map keeps the labels under the names of the card's fields, so tests can read them by
        // name.
        for (const char* name : {"goal", "goalOutOf", "win", "hattrick", "hattrickOutOf", "shame", "hitCount", "hitCountOutOf"}) {
            labels[name] = Part<engine::UILabel>(object, name);
        }
        card->goal = labels["goal"];
        card->goalOutOf = labels["goalOutOf"];
        card->win = labels["win"];
        card->hattrick = labels["hattrick"];
        card->hattrickOutOf = labels["hattrickOutOf"];
        card->shame = labels["shame"];
        card->hitCount = labels["hitCount"];
        card->hitCountOutOf = labels["hitCountOutOf"];
        // The card gets no pointer to this object, which stands outside its tree; it has to exist
        // before the card's first frame below.
        hudMenu = engine::GameObject::Create("Anchor - HUD Menu");
        // The first refresh happens here with no players yet, so both boards end up hidden until a
        // later refresh finds some.
        RunFrames(1);
    }
    // Adds a player to the session list, where order matters to some tests. A local player also
    // becomes session->player, the one whose statistics the card shows at first. The profile id is
    // never empty here; a test that wants a guest clears it.
    PlayerPtr AddPlayer(int id, FootballTeam team, const std::string& name, bool local = false) {
        auto p = std::make_shared<GameSessionPlayer>(local, id, name);
        p->team = team;
        p->profileId = "p" + std::to_string(id);
        session->playerList.push_back(p);
        if (local) session->player = p;
        return p;
    }
    // The owner link is how a row finds the car of its player, so a face picture can be decoded
    // only after this call.
    NetworkRigidbody* AddCar(const PlayerPtr& owner) {
        auto* car = engine::GameObject::Create("Car")->AddComponent<NetworkRigidbody>();
        car->owner = owner;
        session->cars.emplace_back(car);
        return car;
    }
    // An unset label reads "?", which tells it apart from one that is present but empty.
    static std::string Text(const engine::Ref<engine::UILabel>& label) { return label ? label->text() : "?"; }

    GameSession* session = nullptr;
    ScoreCard* card = nullptr;
    engine::GameObject* hudMenu = nullptr;
    std::map<std::string, engine::UILabel*> labels;
};

TEST_F(ScoreCardFixture, ShowHideTable) {
    MakeCard();
    struct Case { bool over, fullReplay, online; bool exit, restart; bool upAfterHide; };
    // The exit button follows game over alone. Restart and the nos button also need a game that is
    // neither online nor a full replay. After game over, Hide leaves the panel and its camera up
    // although IsVisible turns false.
    for (const Case& c : {Case{false, false, false, false, false, false}, Case{true, false, false, true, true, true},
                          Case{true, true, false, true, false, true}, Case{true, false, true, true, false, true}}) {
        // The state is set before Show because the buttons are chosen there.
        session->isGameOver = c.over;
        GameManager::IsFullReplay = c.fullReplay;
        session->gameType = c.online ? GameSession::GameType::Multiplayer : GameSession::GameType::Single;
        card->Show();
        EXPECT_TRUE(ScoreCard::IsVisible);
        EXPECT_TRUE(card->gui->activeSelf());
        EXPECT_EQ(card->exitButton->activeSelf(), c.exit);
        EXPECT_EQ(card->restartButton->activeSelf(), c.restart);
        EXPECT_EQ(card->freeNosButton->activeSelf(), c.restart);
        card->Hide();
        EXPECT_FALSE(ScoreCard::IsVisible);
        EXPECT_EQ(card->gui->activeSelf(), c.upAfterHide);
        EXPECT_EQ(card->gui_back_camera->activeSelf(), c.upAfterHide);
    }
}

TEST_F(ScoreCardFixture, StatisticsFromCountersAndWeights) {
    MakeCard();
    PlayerPtr me = AddPlayer(1, FootballTeam::Red, "Ann", true);
    // Own goals are taken off: 5 - 2 gives the "3" expected below, while the shame label still
    // shows 2. Wins are shown multiplied by their weight, hat-tricks as a plain count.
    me->GoalCount = 5;
    me->ShameGoalCount = 2;
    me->WinCount = 3;
    me->HattrickCount = 1;
    AddCar(me)->hitBallCount = 7;
    // Ball hits are counted on the car, not on the player, so the card needs the local car here.
    session->rigidPlayer = session->cars.back();
    card->Show();
    EXPECT_EQ(labels["goal"]->text(), "3");
    EXPECT_EQ(labels["goalOutOf"]->text(), "15x");
    EXPECT_EQ(labels["win"]->text(), std::to_string(3 * ScoreConfig::Football_Win));
    EXPECT_EQ(labels["hattrick"]->text(), "1");
    EXPECT_EQ(labels["hattrickOutOf"]->text(), std::to_string(ScoreConfig::Football_Hattrick) + "x");
    EXPECT_EQ(labels["shame"]->text(), "2");
    EXPECT_EQ(labels["hitCount"]->text(), "7");
    EXPECT_EQ(labels["hitCountOutOf"]->text(), "20x");

    ScoreConfig::Football_Goal_Count = 0;
    // With a working refresh the label would turn to 9 - 2 = 7. Staying at "3" proves that the
    // zero weight stops the step before any label is written.
    me->GoalCount = 9;
    log.Clear();
    card->Refresh();
    EXPECT_TRUE(log.Has("Football_Goal_Count is zero ??????????"));
    EXPECT_EQ(labels["goal"]->text(), "3") << "statistics left unfilled";
}

TEST_F(ScoreCardFixture, WinnerMarkAtGameOverAndScoresThatAreNoNumber) {
    MakeCard();
    AddPlayer(1, FootballTeam::Red, "Ann", true);
    AddPlayer(2, FootballTeam::Blue, "Bob");
    card->Show();
    RankBoard* red = card->rankBoardRed.get();
    RankBoard* blue = card->rankBoardBlue.get();
    // Before game over no mark is shown.
    EXPECT_FALSE(red->winImage->enabled());
    session->isGameOver = true;
    struct Case { int r, b; bool redWins, blueWins; };
    // The higher score gets the mark, and a tie gives it to neither side.
    for (const Case& c : {Case{2, 1, true, false}, Case{1, 2, false, true}, Case{1, 1, false, false}}) {
        session->room->RedTeamScore = c.r;
        session->room->BlueTeamScore = c.b;
        card->Refresh();
        EXPECT_EQ(red->winImage->enabled(), c.redWins) << c.r << ":" << c.b;
        EXPECT_EQ(blue->winImage->enabled(), c.blueWins) << c.r << ":" << c.b;
    }
    // A board's score that is no number counts 0 and the rest of the step still runs.
    for (const char* text : {"", "abc", "3x"}) {
        red->clubScore->SetText(text);
        EXPECT_EQ(ScoreCard::BoardScore(red), 0) << text;
    }
    // A hidden board keeps its old text: the red side empties, its "abc" stays and counts 0.
    hudMenu->SetActive(true);
    // The menu and the collider are switched on first, so that the checks at the end prove the
    // refresh switched them off.
    card->collider->SetEnabled(true);
    red->clubScore->SetText("abc");
    // The room still holds 1 for red from the last case, so this would be a tie. Blue wins 1:0
    // only because red's text is what counts.
    session->room->BlueTeamScore = 1;
    // Ann was added first, so this removes the only red player and leaves Bob on the blue side.
    session->playerList.erase(session->playerList.begin());
    card->Refresh();
    EXPECT_EQ(red->clubScore->text(), "abc");
    EXPECT_TRUE(blue->winImage->enabled());
    EXPECT_FALSE(card->collider->enabled());
    EXPECT_FALSE(hudMenu->activeSelf());
}

TEST_F(ScoreCardFixture, TeamBoardKeepsOrderOfEqualScoresAndHidesExtraRows) {
    RankBoard* board = MakeBoard("board", 3);
    RunFrames(1);
    PlayerPtr a = AddPlayer(1, FootballTeam::Red, "A"), b = AddPlayer(2, FootballTeam::Red, "B"),
              c = AddPlayer(3, FootballTeam::Red, "C"), d = AddPlayer(4, FootballTeam::Red, "D");
    // A win lifts B to the top. A and C stay equal and must keep their order in the list, which
    // gives B, A, C.
    b->WinCount = 1;   // highest
    board->RefreshBoardWithTeam("Red Team", {a, b, c}, 4);
    EXPECT_EQ(board->clubTitle->text(), "Red Team");
    EXPECT_EQ(board->clubScore->text(), "4");
    EXPECT_EQ(Text(board->rankRows[0]->nameLabel), "B");
    EXPECT_EQ(Text(board->rankRows[1]->nameLabel), "A");
    EXPECT_EQ(Text(board->rankRows[2]->nameLabel), "C");

    // Rows beyond the number of players are hidden, not left with the names of the previous call.
    board->RefreshBoardWithTeam("Red Team", {a}, 0);
    EXPECT_TRUE(board->rankRows[0]->gameObject()->activeSelf());
    EXPECT_FALSE(board->rankRows[1]->gameObject()->activeSelf());
    EXPECT_FALSE(board->rankRows[2]->gameObject()->activeSelf());

    board->RefreshBoardWithTeam("Red Team", {a, b, c, d}, 0);   // a missing row drops D
    for (const auto& row : board->rankRows) EXPECT_NE(Text(row->nameLabel), "D");

    // With no players at all the header background goes off too.
    board->RefreshBoardWithTeam("Red Team", {}, 0);
    EXPECT_FALSE(board->clubBg->enabled());
}

TEST_F(ScoreCardFixture, BoardFromTheEndWithItsSum) {
    RankBoard* board = MakeBoard("board", 3);
    RunFrames(1);
    PlayerPtr a = AddPlayer(1, FootballTeam::Red, "A"), b = AddPlayer(2, FootballTeam::Red, "B");
    a->GoalCount = 2;
    b->GoalCount = 3;
    // The last player in the list takes the first row, and the board's score is the sum over the
    // players, 2 + 3 = 5. With the two flags the other way round, as below, the score text is
    // empty.
    board->RefreshBoardWith("Club", {a, b}, true, false);
    EXPECT_EQ(Text(board->rankRows[0]->nameLabel), "B");
    EXPECT_EQ(Text(board->rankRows[1]->nameLabel), "A");
    EXPECT_FALSE(board->rankRows[2]->gameObject()->activeSelf());
    EXPECT_EQ(board->clubScore->text(), "5");
    board->RefreshBoardWith("Club", {a, b}, false, true);
    EXPECT_EQ(board->clubScore->text(), "");
}

TEST_F(ScoreCardFixture, RowNamesScoresPicturesAndCoins) {
    MakeCard();
    card->rankBoardRed->gameObject()->SetActive(true);   // the first refresh found no players and hid it
    RankItem* row = card->rankBoardRed->rankRows[0].get();
    PlayerPtr me = AddPlayer(1, FootballTeam::Red, "Ann", true);
    me->ShameGoalCount = 1;   // goal score -1
    me->isMasterClient = true;
    me->ping = 40;
    // With debugging on, the name carries "*" for the master client and the ping in brackets,
    // hence "Ann*(40)".
    ConfigFile::underDebugging = true;
    // A negative goal score is raised to 0 both in the labels and in the returned value, so it
    // cannot lower a sum built from it.
    EXPECT_EQ(row->Setup(me, 1), 0) << "-1 is returned as 0";
    EXPECT_EQ(Text(row->nameLabel), "Ann*(40)");
    EXPECT_EQ(Text(row->countLabel), "0");
    EXPECT_EQ(Text(row->scoreLabel), "0");
    // The local player's row swaps its normal background for the highlighted one; exactly one of
    // the two is on.
    EXPECT_TRUE(row->bgTexture_me->enabled());
    EXPECT_FALSE(row->bgTexture->enabled());
    ConfigFile::underDebugging = false;

    PlayerPtr guest = AddPlayer(2, FootballTeam::Red, "Guest");
    // An empty profile id gives the default avatar. The watcher flag is a separate matter and puts
    // the eye in the vip texture.
    guest->profileId.clear();
    guest->watcher = true;
    row->Setup(guest, 1);
    EXPECT_EQ(Text(row->nameLabel), "Guest");
    EXPECT_EQ(row->avatar->material(), RankItem::defaultAvatar);
    EXPECT_EQ(row->vipTexture->File(), "eye_icon");
    EXPECT_TRUE(row->vipTexture->enabled());

    PlayerPtr bot = AddPlayer(3, FootballTeam::Red, "Bot");
    bot->isAI = true;
    // The same row is reused, so Setup must also switch off the eye left by the watcher before.
    row->Setup(bot, 1);
    EXPECT_EQ(row->avatar->material(), RankItem::aiAvatar);
    EXPECT_FALSE(row->vipTexture->enabled());

    PlayerPtr pictured = AddPlayer(4, FootballTeam::Red, "Pic");
    // The lower-case image is a ready texture for the avatar; the upper-case Image used in the
    // flag tests holds PNG bytes.
    pictured->image = std::make_shared<engine::Texture2D>(4, 4);
    row->Setup(pictured, 1);
    EXPECT_EQ(row->avatar->material()->mainTexture(), pictured->image);
    // Held across the second Setup so that the comparison is of the same material object, not of
    // an equal one. A row is set up again on refreshes and must not make a new material each time.
    auto shown = row->avatar->material();
    row->Setup(pictured, 1);
    EXPECT_EQ(row->avatar->material(), shown) << "the same picture keeps its material";

    // Coins only for the local player at game over.
    EXPECT_EQ(Text(row->coinsLabel), "");
    session->isGameOver = true;
    // Game over alone is not enough: this player is not the local one, so text and icon stay off.
    row->Setup(pictured, 1);
    EXPECT_EQ(Text(row->coinsLabel), "");
    EXPECT_FALSE(row->coinsIcon->enabled());
    // An AI room with one player per team selects the one-against-one reward, and here the amount
    // for a loss. The row then notes in coinsRewarded that it has paid.
    session->room->WithAI = true;
    session->maxTeamCount = 1;
    row->Setup(me, 1);
    EXPECT_EQ(Text(row->coinsLabel), std::to_string(ScoreConfig::m1v1_lose_coins));
    EXPECT_TRUE(row->coinsIcon->enabled());
    EXPECT_TRUE(row->coinsRewarded);
}

// Adds a small valid PNG to the card fixture for the tests of flags and face pictures. It is 3
// wide and 2 high, so a decoded picture can be recognised by its width.
class RowFlag : public ScoreCardFixture {
protected:
    static std::vector<std::uint8_t> Png() {
        engine::Texture2D picture(3, 2);
        return picture.EncodeToPNG();
    }
};

TEST_F(RowFlag, CountryCachedFaceAndPeerPicturesDecodedOnce) {
    MakeCard();
    RankItem* row = card->rankBoardRed->rankRows[0].get();
    PlayerPtr p = AddPlayer(5, FootballTeam::Red, "Flag");
    row->Setup(p, 1);
    EXPECT_FALSE(row->flagTexture->enabled()) << "no country hides the flag";
    p->Country = "de";
    row->Setup(p, 1);
    EXPECT_EQ(row->flagTexture->File(), "flags/flag_de");
    EXPECT_TRUE(row->flagTexture->enabled());

    p->Image = Png();
    row->Setup(p, 1);   // a face picture but no car: the flag stays as it was
    EXPECT_EQ(row->flagTexture->File(), "flags/flag_de");

    NetworkRigidbody* car = AddCar(p);
    row->Setup(p, 1);
    // Fatal on failure, because the next line dereferences the picture.
    ASSERT_TRUE(car->faceImage);
    EXPECT_EQ(car->faceImage->width(), 3);
    auto decoded = car->faceImage;
    row->Setup(p, 1);
    EXPECT_EQ(car->faceImage, decoded) << "decoded once, then cached on the car";

    PlayerPtr bot = AddPlayer(6, FootballTeam::Red, "Bot");
    bot->isAI = true;
    bot->Image = Png();
    NetworkRigidbody* botCar = AddCar(bot);
    row->Setup(bot, 1);
    // Valid bytes on an AI player must not mark its car as rejected.
    EXPECT_FALSE(botCar->faceImageRejected);
}

TEST_F(RowFlag, BadPeerBytesLeaveTheFlagLogOnceAndAreNotDecodedAgain) {
    MakeCard();
    RankItem* row = card->rankBoardRed->rankRows[0].get();
    // Half of a valid file: the signature and header are intact, but the data ends early.
    std::vector<std::uint8_t> truncated = Png();
    truncated.resize(truncated.size() / 2);
    std::vector<std::uint8_t> huge = Png();   // IHDR claims 60000 × 60000
    // In a PNG, width and height are big-endian 32-bit numbers at bytes 16 to 19 and 20 to 23.
    // 0xEA60 is 234 * 256 + 96 = 60000.
    huge[16] = 0; huge[17] = 0; huge[18] = 0xEA; huge[19] = 0x60;
    huge[20] = 0; huge[21] = 0; huge[22] = 0xEA; huge[23] = 0x60;
    int id = 10;
    for (const auto& bytes : {std::vector<std::uint8_t>{'j', 'u', 'n', 'k'}, truncated, huge}) {
        ++id;
        PlayerPtr p = AddPlayer(id, FootballTeam::Red, "Peer" + std::to_string(id));
        p->Country = "fr";
        // Set up once with the country alone, so the French flag is already showing when the bad
        // bytes arrive and can be seen to stay.
        row->Setup(p, 1);
        p->Image = bytes;
        NetworkRigidbody* car = AddCar(p);
        log.Clear();
        row->Setup(p, 1);
        // The second call finds faceImageRejected set on the car and must neither decode nor log
        // again, so the count below stays at 1. Clearing the log before the pair keeps that count
        // to this peer.
        row->Setup(p, 1);
        EXPECT_FALSE(car->faceImage);
        EXPECT_TRUE(car->faceImageRejected);
        EXPECT_EQ(log.CountContaining("face picture of " + p->name + " does not decode"), 1);
        EXPECT_EQ(row->flagTexture->File(), "flags/flag_fr") << "flag unchanged";
    }
}

TEST_F(ScoreCardFixture, TapMovesTheHighlightAndTheStatistics) {
    MakeCard();
    PlayerPtr me = AddPlayer(1, FootballTeam::Red, "Ann", true);
    PlayerPtr other = AddPlayer(2, FootballTeam::Red, "Bob");
    other->GoalCount = 4;
    card->Show();
    RankItem* first = card->rankBoardRed->rankRows[0].get();
    RankItem* second = card->rankBoardRed->rankRows[1].get();
    // The row is found by its name, so the test does not depend on how the board sorts the two
    // players.
    RankItem* bobRow = Text(first->nameLabel) == "Bob" ? first : second;
    RankItem* annRow = bobRow == first ? second : first;
    EXPECT_TRUE(annRow->bgTexture_me->enabled());
    // Sent as a message, the way a tap arrives. The row passes its player to the card as
    // selectedPlayer, the highlight leaves Ann's row, and the statistics switch to Bob's 4 goals.
    bobRow->gameObject()->SendMessage("OnClick");
    EXPECT_TRUE(bobRow->bgTexture_me->enabled());
    EXPECT_FALSE(bobRow->bgTexture->enabled());
    EXPECT_FALSE(annRow->bgTexture_me->enabled());
    EXPECT_TRUE(annRow->bgTexture->enabled());
    EXPECT_EQ(card->selectedPlayer, other);
    EXPECT_EQ(labels["goal"]->text(), "4");
}

} // namespace
