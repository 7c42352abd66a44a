// Replays as a player reaches them: a time trial on the test track driven to its end and
// saved from its end, the garage's replays screen listing it beside nine empty slots, the
// full-replay player opened from its slot, paused, seeked to the middle (the car stands where
// the recording had it then), played at other speeds and left for the slots again.
#include <gtest/gtest.h>

#include <functional>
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
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"

namespace {

using engine::KeyCode;
using engine::Vector3;

struct Sample {
    float start = 0.0f, end = 0.0f;
    Vector3 position, next;
};

class ReplaysPlaythrough : public GarageStartFixture {
protected:
    void TearDown() override {
        Release(KeyCode::UpArrow);
        GarageStartFixture::TearDown();
    }

    static engine::GameObject* Under(const std::string& root, const std::string& path) {
        engine::GameObject* g = Live(root);
        engine::Transform* t = g ? g->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static std::string Text(engine::GameObject* row, const char* part) {
        engine::Transform* t = row ? row->transform()->Find(part) : nullptr;
        return LabelText(t ? t->gameObject() : nullptr);
    }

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

    // The player's car samples of the finished session, in order, each spanning the time to the
    // next one, towards whose place the replay moves the car.
    void KeepTheRecording() {
        GameSession* session = GameSession::Instance.get();
        ASSERT_TRUE(session && session->rigidPlayer);
        carId = session->rigidPlayer->sessionId;
        std::vector<const CarStateAction*> mine;
        for (const auto& a : session->actions)
            if (a->TypeId == 3 && static_cast<const CarStateAction&>(*a).CarId == carId) mine.push_back(static_cast<const CarStateAction*>(a.get()));
        ASSERT_GT(mine.size(), 50u) << "a 30 s trial samples the car every 0.2 s";
        for (std::size_t i = 0; i + 1 < mine.size(); ++i)
            samples.push_back({mine[i]->TimeStart, mine[i + 1]->TimeStart, mine[i]->Position, mine[i + 1]->Position});
    }

    // Where the recording has the car at that clock.
    std::optional<Vector3> RecordedAt(float clock) const {
        for (const Sample& s : samples)
            if (s.start <= clock && clock < s.end) return Vector3::Lerp(s.position, s.next, (clock - s.start) / (s.end - s.start));
        return std::nullopt;
    }

    static FullReplayGUI* Player() {
        FullReplayGUI* gui = FullReplayGUI::Instance.get();
        return gui && gui->controls && gui->controls->activeInHierarchy() ? gui : nullptr;
    }

    std::int32_t carId = 0;
    std::vector<Sample> samples;
};

TEST_F(ReplaysPlaythrough, ASavedTrialIsListedPlayedSeekedAndLeftForTheSlots) {
    // A first look: ten empty slots, and back to the garage by its button.
    ASSERT_TRUE(ClickObject("ReplaysButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("ReplaySlots"); }, 5.0));
    Step(2);
    for (int slot = 0; slot < GameManager::kSlots; ++slot)
        EXPECT_TRUE(Under("ReplaySlots", "Slots/Slot" + std::to_string(slot) + "/Empty")->activeInHierarchy()) << slot;
    ASSERT_TRUE(ClickObject("ReplaysBack"));
    ASSERT_TRUE(StepUntil([] { return !Live("ReplaySlots") && Shown("SinglePlayerButton"); }, 5.0));

    // A time trial driven to its end.
    StartTheTrial();
    ASSERT_FALSE(HasFatalFailure());
    Hold(KeyCode::UpArrow);
    ASSERT_TRUE(CoarseUntil([] { return Shown("Continue"); }, 45.0));
    Release(KeyCode::UpArrow);
    KeepTheRecording();
    ASSERT_FALSE(HasFatalFailure());

    // The trial's end offers the save; once saved the button says so and is spent.
    engine::GameObject* save = Under("Continue", "SaveReplay");
    ASSERT_TRUE(save && save->activeInHierarchy());
    ClickOn(save);
    Step(2);
    ASSERT_TRUE(GameManager::getReplayFiles()[0]) << "slot 0 holds the trial";
    EXPECT_EQ(save->transform()->Find("Label")->gameObject()->GetComponent<ThemeText>()->key, "Replay saved");
    EXPECT_FALSE(engine::UIKeyNavigation::IsNavigable(save));

    // To the garage: drive again, then the pause menu's way out.
    ASSERT_TRUE(ClickObject("Continue"));
    ASSERT_TRUE(StepUntil([] { return Shown("SkipIntro"); }, 30.0));
    RunSeconds(0.7);
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    ASSERT_TRUE(ClickObject("Pause Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("Main Menu Button"); }, 2.0));
    ASSERT_TRUE(ClickObject("Main Menu Button"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("ReplaysButton"); }, 20.0));
    RunSeconds(1.0);

    // The slots: the trial in the first with its date, mode and length, nine empty ones.
    ASSERT_TRUE(ClickObject("ReplaysButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("ReplaySlots"); }, 5.0));
    Step(2);
    engine::GameObject* first = Under("ReplaySlots", "Slots/Slot0");
    ASSERT_TRUE(first);
    EXPECT_EQ(Text(first, "Mode"), "Time Trial");
    EXPECT_EQ(Text(first, "Date").size(), 16u) << Text(first, "Date");
    EXPECT_EQ(Text(first, "Length").rfind("0:", 0), 0u) << Text(first, "Length");
    EXPECT_FALSE(Under("ReplaySlots", "Slots/Slot0/Empty")->activeSelf());
    for (int slot = 1; slot < GameManager::kSlots; ++slot)
        EXPECT_TRUE(Under("ReplaySlots", "Slots/Slot" + std::to_string(slot) + "/Empty")->activeInHierarchy()) << slot;
    const engine::Picture slots = Frame();
    const PixelRect mode = RectOf(Under("ReplaySlots", "Slots/Slot0/Mode"));
    EXPECT_TRUE(RectHasInk(slots, {mode.x, mode.y - 6, 140, mode.h + 12}, kTextInk)) << "the mode is not drawn";
    ExpectGolden(slots, "tests/playthrough/golden/replay_slots.png", 24, 0.02);

    // The keys start on the saved slot: Return opens the player on the track.
    EXPECT_EQ(engine::UIKeyNavigation::selected(), first);
    Press(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Player(); }, 20.0))
        << ActiveScene() << " instance " << (FullReplayGUI::Instance ? FullReplayGUI::Instance->gameObject()->name() : "none")
        << " controls " << (FullReplayGUI::Instance && FullReplayGUI::Instance->controls ? FullReplayGUI::Instance->controls->activeInHierarchy() : false)
        << " clock " << (GameManager::MainSession() ? GameManager::MainSession()->currentTime : -1.0f) << " actions "
        << (GameManager::MainSession() ? GameManager::MainSession()->actions.size() : 0u) << " full " << GameManager::IsFullReplay;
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
    const Vector3 early = car->transform()->position();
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
    EXPECT_GT(Vector3::Distance(at, early), 5.0f) << "the seek moved the car";
    engine::Input::SetMouseButton(0, false);
    Step(2);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), at), 0.05f) << "paused, the car stands";
    const engine::Picture seeked = Frame();
    EXPECT_TRUE(RectHasInk(seeked, RectOf(player->forward2.get()), {242, 140, 26}, 40, 200)) << "normal speed is chosen";
    ExpectGolden(seeked, "tests/playthrough/golden/replay_player.png", 24, 0.03);

    // Play goes on; twice as fast forward, then back at normal speed.
    ClickOn(player->playButton.get());
    EXPECT_TRUE(player->pauseButton->activeInHierarchy());
    RunSeconds(0.5);
    EXPECT_GT(shown->currentTime, middle + 0.3f);
    ClickOn(player->forward3.get());
    EXPECT_EQ(shown->speed, 2.0f);
    float before = shown->currentTime;
    RunSeconds(0.5);
    EXPECT_NEAR(shown->currentTime - before, 1.0f, 0.2f);
    ClickOn(player->backward2.get());
    EXPECT_EQ(shown->speed, -1.0f);
    before = shown->currentTime;
    RunSeconds(0.5);
    EXPECT_NEAR(before - shown->currentTime, 0.5f, 0.15f);
    EXPECT_EQ(player->SelectedButton(), player->backward2.get());

    // Back leaves the replay for the garage's slots; their back button for the garage.
    ASSERT_TRUE(ClickObject("ExitReplay"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("ReplaySlots"); }, 20.0)) << ActiveScene();
    EXPECT_FALSE(GameManager::IsFullReplay);
    ASSERT_TRUE(ClickObject("ReplaysBack"));
    ASSERT_TRUE(StepUntil([] { return !Live("ReplaySlots") && Shown("SinglePlayerButton"); }, 5.0));
}

} // namespace
