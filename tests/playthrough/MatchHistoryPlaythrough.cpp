// The match history as a player reaches it: the garage's replays button on an empty history,
// a time trial saved by name from the race HUD's button into the first slot, the slot shown in
// the garage with its thumbnail, pinned as the favourite that reaches the stand-in, listed on
// the top replays tab, and played: the full-replay player paused, seeked to the middle (the car
// stands where the recording had it then), played at other speeds and left for the history.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "content/ui/ThemeText.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISlider.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/AvatarManager.h"
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/MatchHistoryGUI.h"
#include "replay/ReplayHistory.h"
#include "replay/ReplayHistoryItem.h"
#include "replay/ReplayLeaderboard.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"
#include "engine/ui/UITexture.h"
#include "ui/BetterList.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageInput.h"

namespace {

using engine::KeyCode;
using engine::Vector3;

struct Sample {
    float start = 0.0f, end = 0.0f;
    Vector3 position, next;
};

class MatchHistoryPlaythrough : public GarageStartFixture {
protected:
    void TearDown() override {
        Release(KeyCode::UpArrow);
        GarageStartFixture::TearDown();
    }

    static engine::GameObject* Under(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static engine::GameObject* Screen() { return MatchHistoryGUI::instance ? MatchHistoryGUI::instance->gameObject() : nullptr; }
    static bool ScreenShown() { return Screen() && Screen()->activeInHierarchy(); }
    // The history row showing slot `slot`.
    static ReplayHistoryItem* HistoryRow(int slot) {
        for (ReplayHistoryItem* row : ReplayHistoryItem::all)
            if (row->_index == slot) return row;
        return nullptr;
    }
    static std::string Text(engine::GameObject* row, const char* part) { return LabelText(Under(row, part)); }

    // Garage -> Single player -> Time Trial -> the test track, the intro skipped, to "Go".
    void StartTheTrial() {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("time"); }, 5.0));
        RunSeconds(0.5);
        for (int i = 0; i < 4 && !Shown("TestTrack"); ++i) {
            ASSERT_TRUE(ClickObject("time"));
            RunSeconds(0.6);
        }
        for (int click = 0; click < 3 && Shown("TestTrack"); ++click) {
            ASSERT_TRUE(ClickObject("TestTrack"));
            RunSeconds(0.5);
        }
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0));
        RunSeconds(0.7);
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    }

    // The player's car samples of the running session, in order, each spanning the time to the
    // next one, towards whose place the replay moves the car.
    void KeepTheRecording() {
        GameSession* session = GameSession::Instance.get();
        ASSERT_TRUE(session && session->rigidPlayer);
        carId = session->rigidPlayer->sessionId;
        std::vector<const CarStateAction*> mine;
        for (const auto& a : session->actions)
            if (a->TypeId == 3 && static_cast<const CarStateAction&>(*a).CarId == carId) mine.push_back(static_cast<const CarStateAction*>(a.get()));
        ASSERT_GT(mine.size(), 20u) << "the car is sampled every 0.2 s";
        for (std::size_t i = 0; i + 1 < mine.size(); ++i)
            samples.push_back({mine[i]->TimeStart, mine[i + 1]->TimeStart, mine[i]->Position, mine[i + 1]->Position});
    }

    std::optional<Vector3> RecordedAt(float clock) const {
        for (const Sample& s : samples)
            if (s.start <= clock && clock < s.end) return Vector3::Lerp(s.position, s.next, (clock - s.start) / (s.end - s.start));
        return std::nullopt;
    }

    static FullReplayGUI* Player() {
        FullReplayGUI* gui = FullReplayGUI::Instance.get();
        return gui && gui->controls && gui->controls->activeInHierarchy() ? gui : nullptr;
    }

    static Message* Dialog() {
        for (auto* g : engine::AllGameObjects(false))
            if (auto* m = g->GetComponent<Message>(); m && !g->destroyPending() && g->activeInHierarchy()) return m;
        return nullptr;
    }

    void ClickDialogButton(int index) {
        Message* dialog = Dialog();
        ASSERT_TRUE(dialog && static_cast<int>(dialog->Buttons.size()) > index);
        ClickOn(dialog->Buttons[static_cast<std::size_t>(index)]->gameObject());
        Step(2);
    }

    // Journal uploads the stand-in answered so far.
    std::size_t Posts() {
        std::size_t n = 0;
        for (const auto& line : DevserverLog()) n += line.find("POST /Brimhalt/PostGameData 200") != std::string::npos ? 1 : 0;
        return n;
    }

    std::int32_t carId = 0;
    std::vector<Sample> samples;
};

TEST_F(MatchHistoryPlaythrough, SavedFromTheHudPinnedListedAndPlayed) {
    // A first look: the local tab of an empty history says so; the close button leaves it.
    ASSERT_TRUE(ClickObject("ReplaysButton"));
    ASSERT_TRUE(StepUntil([] { return ScreenShown(); }, 5.0));
    Step(2);
    ASSERT_TRUE(ReplayHistory::instance && ReplayHistory::instance->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ReplayHistory::instance->emptyObj->activeInHierarchy());
    EXPECT_FALSE(ReplayHistory::instance->betterList->gameObject()->activeInHierarchy());
    EXPECT_EQ(LabelText(Under(Screen(), "MyReplays/Empty/EmptyText")), "No replays yet");
    KeepShot(Frame(), "BRIMHALT_KEEP_HISTORY_SHOTS", "/tmp/history_empty.png");
    ASSERT_TRUE(ClickObject("MatchHistoryClose"));
    ASSERT_TRUE(StepUntil([] { return !Screen() && Shown("SinglePlayerButton"); }, 5.0));

    // The keyboard alone: Tab to the replays button, Space (the garage keeps Return) opens the
    // screen, Escape closes it.
    RunSeconds(0.5);
    bool reached = false;
    for (int i = 0; i < 100 && !reached; ++i) {   // the garage has many pressables
        reached = engine::UIKeyNavigation::selected() == Live("ReplaysButton");
        if (!reached) Press(KeyCode::Tab);
    }
    ASSERT_TRUE(reached) << "the replays button takes the keys";
    Press(KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return ScreenShown(); }, 5.0));
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Screen(); }, 5.0));

    // A trial driven a few seconds, then the HUD's button: ten empty slots to save into.
    StartTheTrial();
    ASSERT_FALSE(HasFatalFailure());
    Hold(KeyCode::UpArrow);
    RunSeconds(6.0);
    Release(KeyCode::UpArrow);
    KeepShot(Frame(), "BRIMHALT_KEEP_HISTORY_SHOTS", "/tmp/history_hud.png");
    ASSERT_TRUE(ClickObject("MatchHistory Button"));
    ASSERT_TRUE(StepUntil([] { return ScreenShown(); }, 5.0));
    Step(2);
    ASSERT_FALSE(ReplayHistory::instance->emptyObj->activeInHierarchy());
    for (int slot = 0; slot < 5; ++slot) {
        ReplayHistoryItem* row = HistoryRow(slot);
        ASSERT_TRUE(row) << slot;
        EXPECT_TRUE(row->replaceButton->activeInHierarchy()) << slot;
        EXPECT_FALSE(row->playButton->activeSelf() || row->deleteButton->activeSelf() || row->pinButton->activeSelf()) << slot;
    }
    KeepShot(Frame(), "BRIMHALT_KEEP_HISTORY_SHOTS", "/tmp/history_race.png");
    ClickOn(HistoryRow(0)->replaceButton.get());
    Step(2);
    Message* name = Dialog();
    ASSERT_TRUE(name && !name->Inputs.empty()) << "the name dialog opens on an empty slot";
    EXPECT_EQ(name->Inputs[0]->Text(), "Replay");
    KeepTheRecording();
    ASSERT_FALSE(HasFatalFailure());
    ClickOn(name->Inputs[0]->gameObject());
    Type("\b\b\b\b\b\bBest");
    Step(2);
    KeepShot(Frame(), "BRIMHALT_KEEP_HISTORY_SHOTS", "/tmp/history_name.png");
    ClickDialogButton(0);
    ASSERT_FALSE(HasFatalFailure());
    Step(3);
    ASSERT_TRUE(std::filesystem::exists(GameManager::SlotPath(0)));
    ASSERT_TRUE(std::filesystem::exists(GameManager::SlotPath(0) + "_thumb.jpg"));
    EXPECT_EQ(LabelText(HistoryRow(0)->replayName->gameObject()), "Best") << "the row shows the save at once";
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Screen(); }, 5.0));

    // To the garage by the pause menu; the history lists the trial.
    ASSERT_TRUE(ClickObject("Pause Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("Main Menu Button"); }, 2.0));
    ASSERT_TRUE(ClickObject("Main Menu Button"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("ReplaysButton"); }, 20.0));
    RunSeconds(1.0);
    ASSERT_TRUE(ClickObject("ReplaysButton"));
    ASSERT_TRUE(StepUntil([] { return ScreenShown(); }, 5.0));
    Step(2);
    ReplayHistoryItem* best = HistoryRow(0);
    ASSERT_TRUE(best && best->item);
    EXPECT_EQ(LabelText(best->replayName->gameObject()), "Best");
    EXPECT_EQ(LabelText(best->modeLabel->gameObject()), "SingleBFG");
    EXPECT_EQ(LabelText(best->arenaName->gameObject()), "Test Track");
    EXPECT_FALSE(best->replaceButton->activeSelf()) << "the garage saves nothing";
    const engine::Picture local = Frame();
    KeepShot(local, "BRIMHALT_KEEP_HISTORY_SHOTS", "/tmp/history_garage.png");
    const PixelRect thumb = RectOf(best->thumb->gameObject());
    EXPECT_GT(CountContrast(local, thumb), 40) << "the thumbnail is a picture, not one colour";

    // Pinned, the favourite goes up to the stand-in when the page closes.
    ClickOn(best->pinButton.get());
    Step(2);
    const int bestCrc = best->item->crc;   // the row goes with the screen below
    EXPECT_EQ(AvatarManager::favoritReplayCrc, bestCrc);
    EXPECT_TRUE(best->ShowsPinned());
    const engine::Picture pinned = Frame();
    KeepShot(pinned, "BRIMHALT_KEEP_HISTORY_SHOTS", "/tmp/history_pinned.png");
    ExpectGolden(pinned, "tests/playthrough/golden/match_history_local.png", 24, 0.02);
    const std::size_t posts = Posts();
    ASSERT_TRUE(ClickObject("MatchHistoryClose"));
    ASSERT_TRUE(StepUntil([] { return !Screen(); }, 5.0));
    ASSERT_TRUE(CoarseUntil([&] { return Posts() > posts; }, 60.0)) << "the journal carries the favourite up";
    RunSeconds(1.0);
    for (const auto& line : DevserverLog())
        EXPECT_EQ(line.find("favourite replay"), std::string::npos) << line;

    // The top replays tab lists it from the stand-in.
    ASSERT_TRUE(ClickObject("ReplaysButton"));
    ASSERT_TRUE(StepUntil([] { return ScreenShown(); }, 5.0));
    ASSERT_TRUE(ClickObject("TopReplaysTab"));
    ASSERT_TRUE(CoarseUntil([] {
        ReplayLeaderboard* page = ReplayLeaderboard::instance.get();
        return page && !page->replaies.empty() && page->replaies[0];
    }, 30.0));
    Step(2);
    ReplayLeaderboardItem* top = nullptr;
    for (ReplayLeaderboardItem* row : ReplayLeaderboardItem::all)
        if (row->_index == 0) top = row;
    ASSERT_TRUE(top && top->item);
    EXPECT_EQ(LabelText(top->replayName->gameObject()), "Best");
    EXPECT_EQ(top->item->replay_hash, bestCrc);
    const engine::Picture shared = Frame();
    KeepShot(shared, "BRIMHALT_KEEP_HISTORY_SHOTS", "/tmp/history_top.png");
    EXPECT_GT(CountContrast(shared, RectOf(top->thumb->gameObject())), 40) << "the shared thumbnail is drawn";
    EXPECT_TRUE(RectHasInk(shared, RectOf(top->replayName->gameObject()), kTextInk)) << "the row is drawn";
    ExpectGolden(shared, "tests/playthrough/golden/match_history_top.png", 24, 0.02);

    // Back on the local tab, play opens the full-replay player on the track.
    ASSERT_TRUE(ClickObject("MyReplaysTab"));
    Step(2);
    ASSERT_TRUE(HistoryRow(0));
    ClickOn(HistoryRow(0)->playButton.get());
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Player(); }, 20.0)) << ActiveScene();
    EXPECT_FALSE(Screen()) << "the screen is gone";
    EXPECT_TRUE(GameManager::IsFullReplay);
    FullReplayGUI* player = Player();
    GameSession* shown = GameManager::MainSession();
    ASSERT_TRUE(shown);
    RunSeconds(1.0);
    EXPECT_GT(shown->currentTime, 0.5f) << "the replay plays";
    EXPECT_FALSE(player->likeButton->activeSelf()) << "no like for the player's own replay";

    // Paused, the clock stands; the middle of the seek bar shows the car where it was then.
    ClickOn(player->pauseButton.get());
    EXPECT_TRUE(player->playButton->activeInHierarchy());
    EXPECT_EQ(shown->speed, 0.0f);
    const float paused = shown->currentTime;
    Step(3);
    EXPECT_EQ(shown->currentTime, paused);
    NetworkRigidbody* car = shown->FindCar(carId);
    ASSERT_TRUE(car);
    const PixelRect bar = RectOf(player->slider->gameObject());
    engine::Input::SetMousePosition(static_cast<float>(bar.x + bar.w / 2), static_cast<float>(kHeight - 1 - (bar.y + bar.h / 2)));
    engine::Input::SetMouseButton(0, true);
    Step();
    const float middle = shown->currentTime;
    EXPECT_NEAR(middle, GameManager::lastTime * 0.5f, GameManager::lastTime * 0.03f);
    const auto want = RecordedAt(middle);
    ASSERT_TRUE(want) << "no sample spans " << middle;
    const Vector3 at = car->transform()->position();
    EXPECT_LT(Vector3::Distance(at, *want), 0.3f) << "(" << at.x << ", " << at.y << ", " << at.z << ") not (" << want->x
                                                  << ", " << want->y << ", " << want->z << ") at " << middle;
    engine::Input::SetMouseButton(0, false);
    Step(2);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), at), 0.05f) << "paused, the car stands";

    // Play goes on; twice as fast forward, then back at normal speed.
    ClickOn(player->playButton.get());
    RunSeconds(0.5);
    EXPECT_GT(shown->currentTime, middle + 0.3f);
    ClickOn(player->forward3.get());
    EXPECT_EQ(shown->speed, 2.0f);
    ClickOn(player->backward2.get());
    EXPECT_EQ(shown->speed, -1.0f);
    const float before = shown->currentTime;
    RunSeconds(0.5);
    EXPECT_NEAR(before - shown->currentTime, 0.5f, 0.15f);

    // Back leaves the replay for the garage with the history open again.
    ASSERT_TRUE(ClickObject("ExitReplay"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && ScreenShown(); }, 20.0)) << ActiveScene();
    EXPECT_FALSE(GameManager::IsFullReplay);
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Screen() && Shown("SinglePlayerButton"); }, 5.0));
}

} // namespace
