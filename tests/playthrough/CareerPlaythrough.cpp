// A player opens the career menu from the garage, steps its arenas, chooses a mode and a
// difficulty, drives the test track with the chosen set of parked cars, and comes back.
#include <string>

#include "GarageStartFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "content/HudLayout.h"
#include "engine/KeyCode.h"
#include "engine/render/Camera.h"
#include "menus/Tolmek_leaderBoard.h"
#include "session/GameSession.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "menus/LevelInformation.h"
#include "menus/TrackListData.h"
#include "ui/UIGridSelected.h"

namespace {

// Drives the career menu with simulated clicks and key presses, and judges the result by shown
// objects, stored preferences and rendered frames. Each test begins with OpenCareer, which takes
// the player from the garage to the menu scene. Choices are read back from PlayerPrefsWrapper,
// which the menu fills as items are pressed. The track test then follows those choices into the
// race, where WorldLens supplies the camera for projecting parked cars onto the captured frame.
class CareerPlaythrough : public GarageStartFixture {
protected:
    // Colour looked for around each parked car's projected position in the race frame.
    static constexpr Rgb kParkedInk{199, 41, 36};

    // The last-drawn camera that shows the world: the chase camera in a race.
    static engine::Camera* WorldLens() {
        engine::Camera* lens = nullptr;
        // There is no break, so a later match replaces an earlier one and the last in the list
        // wins. The result stays null when no camera draws the world, which the caller has to
        // check.
        for (engine::Camera* camera : engine::Camera::allCameras())
            if (camera->cullingMask & content::kWorldCullingMask) lens = camera;
        return lens;
    }

    // A failed ASSERT returns from this helper only, not from the test that called it, so callers
    // check HasFatalFailure before going on.
    void OpenCareer() {
        if (!Shown("Career Button")) {
            ASSERT_TRUE(ClickObject("NextEntriesButton"));
        }
        ASSERT_TRUE(StepUntil([] { return Shown("Career Button"); }, 3.0));
        ASSERT_TRUE(ClickObject("Career Button"));
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "career_menu"; }, 5.0)) << ActiveScene();
        RunSeconds(1.0);
    }
    static UIGridSelected* Arenas() {
        auto* go = Live("arenaGrid");
        return go ? go->GetComponent<UIGridSelected>() : nullptr;
    }
    // Counts only the grid children that carry LevelInformation, so other children don't inflate
    // the number. A missing grid gives 0.
    static int ArenaItems() {
        auto* go = Live("arenaGrid");
        int n = 0;
        for (int i = 0; go && i < go->transform()->childCount(); ++i)
            if (go->transform()->GetChild(i)->gameObject()->GetComponent<LevelInformation>()) ++n;
        return n;
    }
};

TEST_F(CareerPlaythrough, TheGarageEntryOpensTheCareerMenuAndBackOrEscapeReturns) {
    OpenCareer();
    if (HasFatalFailure()) return;
    KeepShot(Frame(), "BRIMHALT_KEEP_CAREER_SHOTS", "/tmp/career_menu.png");
    EXPECT_EQ(ArenaItems(), static_cast<int>(TrackListData::Instance()->tracks.size()));
    ExpectGolden(Frame(), "tests/playthrough/golden/career_menu.png");
    // No leftover of the made-up server name above the arenas.
    for (engine::GameObject* go : engine::AllGameObjects(false)) {
        if (auto* label = go->GetComponent<engine::UILabel>(); label && go->activeInHierarchy()) {
            // rfind with position 0 can match only at the start of the text, so this rejects
            // labels beginning with the prefix and not those that merely contain it.
            EXPECT_EQ(label->text().rfind("server_", 0), std::string::npos) << go->name() << " shows " << label->text();
        }
    }

    // The race minutes step on each tap and wrap.
    EXPECT_EQ(LabelText("Minutes"), "5");
    ASSERT_TRUE(ClickObject("TimeButton"));
    Step(2);
    EXPECT_EQ(LabelText("Minutes"), "10");
    // The label is in minutes but the preference is in seconds: one tap goes from 5 to 10, stored
    // as 10 * 60 = 600.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime"), 600);

    ASSERT_TRUE(ClickObject("Back"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 10.0)) << ActiveScene();
    RunSeconds(1.0);
    OpenCareer();
    if (HasFatalFailure()) return;
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 10.0)) << ActiveScene();
}

TEST_F(CareerPlaythrough, TheArrowsChooseTheTestTrack) {
    OpenCareer();
    if (HasFatalFailure()) return;
    // The stored scene decides when to stop, so no arrow is pressed if the track is already
    // chosen. The limit of ten presses turns an unreachable track into a failed assert instead of
    // an endless loop.
    for (int i = 0; i < 10 && PlayerPrefsWrapper::GetString("scene") != "TestTrack"; ++i) {
        ASSERT_TRUE(ClickObject("Right"));
        RunSeconds(0.3);

    }
    ASSERT_EQ(PlayerPrefsWrapper::GetString("scene"), "TestTrack");
    ChooseItem("Free Mode", [] { return PlayerPrefsWrapper::GetString("gameType") == "free"; });
    ChooseItem("Medium", [] { return PlayerPrefsWrapper::GetString("gameDifficulty") == "Medium"; });
    KeepShot(Frame(), "BRIMHALT_KEEP_CAREER_SHOTS", "/tmp/career_right.png");
    ASSERT_TRUE(ClickObject("Go"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
    // A free-drive race: the player skips the intro and has a car.
    RunSeconds(0.7);
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    GameSession* session = GameSession::Instance.get();
    ASSERT_TRUE(session && session->PlayerCar());
    EXPECT_EQ(session->mode, GameSession::Mode::SingleFree);
    Step(2);
    // No step runs between this capture and the projections below, so the computed positions
    // belong to the same moment as the picture.
    const engine::Picture track = Frame();
    KeepShot(track, "BRIMHALT_KEEP_CAREER_SHOTS", "/tmp/career_track.png");

    // Medium leaves four parked cars; those in the chase camera's view are drawn where they stand.
    auto* cars = Live("ParkedCars");
    ASSERT_TRUE(cars);
    int parked = 0, drawn = 0;
    engine::Camera* camera = WorldLens();
    ASSERT_TRUE(camera);
    for (int i = 0; i < cars->transform()->childCount(); ++i) {
        engine::GameObject* car = cars->transform()->GetChild(i)->gameObject();
        // Parked cars that are not live are left out of the count.
        if (!Live(car->name())) continue;
        ++parked;
        const engine::Vector3 p = camera->WorldToScreenPoint(car->transform()->position());
        // Skips points behind the camera or near the edge. The 8 pixel margin keeps the 12 pixel
        // box, which reaches 6 to each side, inside the picture.
        if (p.z <= 0.0f || p.x < 8.0f || p.x > kWidth - 8.0f || p.y < 8.0f || p.y > kHeight - 8.0f) continue;
        // Screen points count y up from the bottom while picture rows count down from the top,
        // hence the flip. A point at (300, 100) gives a box with left 294 and top kHeight - 106.
        const PixelRect around{static_cast<int>(p.x) - 6, kHeight - static_cast<int>(p.y) - 6, 12, 12};
        if (RectHasInk(track, around, kParkedInk, 60, 4)) ++drawn;
    }
    EXPECT_EQ(parked, 4);
    // One visible car is enough, since the others may be outside the view or hidden.
    EXPECT_GE(drawn, 1);
}

TEST_F(CareerPlaythrough, TheScoresTabShowsTheOlderLeaderboardInPlaceOfTheMenu) {
    OpenCareer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ClickObject("Scores"));
    ASSERT_TRUE(StepUntil([] { return Shown("leaderBoard"); }, 2.0));
    RunSeconds(0.5);
    EXPECT_FALSE(Shown("Go"));
    // The mode selector steps to Time: the time header replaces the level header.
    for (int i = 0; i < 3 && PlayerPrefsWrapper::GetString("leaderboardMode") != "Time"; ++i) {
        ASSERT_TRUE(ClickObject("ModeSelector"));
        RunSeconds(0.3);
    }
    ASSERT_EQ(PlayerPrefsWrapper::GetString("leaderboardMode"), "Time");
    EXPECT_TRUE(Shown("times"));
    EXPECT_FALSE(Shown("levels"));
    auto* board = engine::FindObjectOfType<Tolmek_leaderBoard>();
    ASSERT_TRUE(board && board->Table());
    EXPECT_EQ(board->Table()->childCount(), 0);
    const engine::Picture scores = Frame();
    KeepShot(scores, "BRIMHALT_KEEP_CAREER_SHOTS", "/tmp/career_scores.png");
    ExpectGolden(scores, "tests/playthrough/golden/career_scores.png");

    // Escape closes the panel first, then leaves the menu.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Shown("Go") && !Shown("leaderBoard"); }, 2.0));
    // Still being in the career scene shows that the first Escape was used up by the panel.
    EXPECT_EQ(ActiveScene(), "career_menu");
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 10.0)) << ActiveScene();
}

} // namespace
