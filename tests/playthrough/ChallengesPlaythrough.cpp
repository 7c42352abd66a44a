// The single-player challenges from the garage: Single player, Free Drive, then the lap race,
// the follow-the-line path or the driving school at the end of the track carousel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "engine/render/RenderSystem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "content/ui/Theme.h"
#include "engine/render/Camera.h"
#include "race_view/challenges/PlayerFollowPath.h"
#include "race_view/challenges/RacingSystem.h"
#include "race_view/challenges/TutorialChecker.h"

namespace {

using engine::Vector3;

// Plays the three single-player challenges from garage clicks to their results, checking both the
// live scene objects and the pixels of the frames taken. OpenChallenge walks the menus into a
// track's scene; the path and the driving school go on through DriveIntoChallenge, which also
// skips the intro, while the lap race starts straight from OpenChallenge. A failed ASSERT inside
// such a helper only returns from that helper, so the caller has to ask HasFatalFailure() before
// touching the scene. Race() and the two lens helpers look their objects up anew at each call.
class ChallengesPlaythrough : public GarageStartFixture {
protected:
    // CHALLENGE_SHOTS=1 keeps the frames the test reads in /tmp.
    static void Save(const engine::Picture& p, const std::string& name) {
        KeepShot(p, "CHALLENGE_SHOTS", "/tmp/challenge-" + name + ".png");
    }

    // The world point's pixel on the camera's frame, from the top-left; a box around it.
    static PixelRect Around(engine::Camera* camera, Vector3 world, int half) {
        // A missing camera or a point at or behind the lens gives an empty box, because a
        // projection from behind would land on an unrelated pixel. Screen points count up from the
        // bottom while frames count down from the top, hence the flip: with half 30, a point at x
        // 640, y 100 gives a 60 by 60 box starting at 610, kHeight - 130.
        if (!camera) return {};
        const Vector3 p = camera->WorldToScreenPoint(world);
        if (p.z <= 0.0f) return {};
        const int x = static_cast<int>(p.x), y = kHeight - static_cast<int>(p.y);
        return {x - half, y - half, 2 * half, 2 * half};
    }

    // Null until the scene has a live racing system, so wait conditions can poll it while the
    // track is still loading.
    static RacingSystem* Race() {
        engine::GameObject* go = Live("racingSystem");
        return go ? go->GetComponent<RacingSystem>() : nullptr;
    }
    // The session's chase camera.
    static engine::Camera* RigLens() {
        engine::GameObject* go = engine::GameObject::Find("CameraRig");
        return go ? go->GetComponent<engine::Camera>() : nullptr;
    }
    // The lap race is measured through this camera, the path and the driving school through
    // RigLens(); a box projected through the wrong one would miss its object.
    static engine::Camera* ChaseLens() {
        engine::GameObject* go = engine::GameObject::Find("ClassicCamera/Camera");
        return go ? go->GetComponent<engine::Camera>() : nullptr;
    }

    // Single player, Free Drive and the challenge's item at the carousel's end (the click
    // brings it in with the arrow keys).
    void OpenChallenge(const std::string& track) {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
        RunSeconds(0.5);
        // Choosing "free" counts as done once the track's own item shows, which is what the next
        // choice needs.
        ChooseItem("free", [&] { return Shown(track); });
        RunSeconds(0.6);
        // The item vanishing is enough to stop choosing, since the menu may go before the new
        // scene is active; the wait below then confirms the scene itself.
        ChooseItem(track, [&] { return !Shown(track) || ActiveScene() == track; });
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == track; }, 30.0)) << ActiveScene() << " shown " << Shown(track);
    }
    // The same into a session scene, through its intro, until the car takes input.
    void DriveIntoChallenge(const std::string& track) {
        OpenChallenge(track);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil([] { return Shown("SkipIntro"); }, 30.0)) << ActiveScene() << " pause " << Shown("Pause Button");
        RunSeconds(0.7);   // the shutter opens
        ASSERT_TRUE(ClickObject("SkipIntro"));
        // The pause button is taken as the sign that the intro has given way to driving; keys held
        // earlier could be lost to the intro.
        ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    }
};

TEST_F(ChallengesPlaythrough, TheLapRaceHoldsTheGridForThreeSecondsThenTheComputerCarsRace) {
    OpenChallenge("track1");
    if (HasFatalFailure()) return;
    // The tests run left to right, so a race that is not there yet, or has no car yet, just means
    // another frame of waiting.
    ASSERT_TRUE(StepUntil([] { return Race() && Race()->Car() && Race()->aiCars.size() == 3; }, 10.0));
    RunSeconds(0.5);
    // Guards the checks that follow: the frame must come from early in the three-second hold, or a
    // missing countdown would prove nothing.
    ASSERT_LT(Race()->elapsed, 1.5f);
    const engine::Picture waiting = Frame();
    Save(waiting, "race-waiting");
    RacingSystem* race = Race();
    EXPECT_FALSE(race->raceStarted);
    // "Be ready " in the race's message colour, below the board.
    EXPECT_TRUE(RectHasInk(waiting, {340, 100, 600, 60}, {255, 219, 51}, 40, 40)) << "no countdown text";
    EXPECT_EQ(LabelText("SpeedFines"), "0");
    // Asks for both, as a label that was never built would also count as not shown.
    EXPECT_TRUE(Live("ConeSpree") && !Shown("ConeSpree")) << "the spree label waits hidden under the board";
    std::vector<Vector3> grid;
    for (const auto& car : race->aiCars) {
        ASSERT_TRUE(car);
        grid.push_back(car->transform()->position());
        EXPECT_GT(CountContrast(waiting, Around(ChaseLens(), grid.back(), 30)), 20) << "computer car not drawn";
    }
    // Stops just short of the three seconds, so a computer car that creeps or starts early has had
    // time to leave its place by more than the 0.5 allowed.
    ASSERT_TRUE(StepUntil([&] { return race->elapsed > 2.8f; }, 3.0));
    for (std::size_t i = 0; i < grid.size(); ++i)
        EXPECT_LT((race->aiCars[i]->transform()->position() - grid[i]).magnitude(), 0.5f) << "held at the grid";

    // Flat out from the grid the player passes the first camera too fast: one fine.
    Hold(engine::KeyCode::UpArrow);
    ASSERT_TRUE(StepUntil([&] { return race->raceStarted; }, 3.0));
    EXPECT_TRUE(StepUntil([] { return LabelText("SpeedFines") == "1"; }, 8.0)) << LabelText("SpeedFines");
    Release(engine::KeyCode::UpArrow);
    RunSeconds(0.3);
    const engine::Picture racing = Frame();
    Save(racing, "race-racing");
    const auto fines = ObjectRect("SpeedFines");
    ASSERT_TRUE(fines);
    EXPECT_TRUE(RectHasInk(racing, *fines, kTextInk)) << "the fine count is drawn";
    // Read again after the further 0.3 seconds: a count that went on rising past the same camera
    // would show here.
    EXPECT_EQ(LabelText("SpeedFines"), "1");
    // The same box and colour as in the waiting frame, so the two checks together show the text
    // coming and going.
    EXPECT_FALSE(RectHasInk(racing, {340, 100, 600, 60}, {255, 219, 51}, 40, 40)) << "the countdown stays";
    for (std::size_t i = 0; i < grid.size(); ++i)
        EXPECT_GT((race->aiCars[i]->transform()->position() - grid[i]).magnitude(), 3.0f) << "computer car " << i << " drives";
    EXPECT_GT(race->raceTime, 0.0f);

    ASSERT_TRUE(ClickObject("BackButton"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 15.0)) << ActiveScene();
}

// The race's own driver takes the player's car round: after three laps the board goes and the
// result panel shows the position, the time and the score.
TEST_F(ChallengesPlaythrough, ThreeLapsFinishAndTheHudShowsTheResults) {
    OpenChallenge("track1");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([] { return Race() && Race()->Car() && Race()->aiCars.size() == 3; }, 10.0));
    RacingSystem* race = Race();
    auto* driver = race->Car()->GetComponent<AI4UlvekVehiclePhysics>();
    ASSERT_TRUE(driver) << "the measuring driver";
    driver->applyInput = true;   // the driver in the player's seat, the player's controls off
    ASSERT_TRUE(RelayGUIInput::instance);
    RelayGUIInput::instance->enableControls(false);
    engine::RenderSystem::SetEnabled(false);   // nothing reads a picture until the finish
    // The outcome is kept and asserted only after drawing is back on; an ASSERT here would leave
    // the test with rendering still disabled.
    const bool finished = StepUntil([&] { return race->raceFinished; }, 300.0);
    engine::RenderSystem::SetEnabled(true);
    ASSERT_TRUE(finished) << "lap " << driver->AI.lapNumber();
    RunSeconds(1.0);
    const engine::Picture result = Frame();
    Save(result, "race-result");
    EXPECT_FALSE(Shown("SpeedFines")) << "the board hides at the finish";
    EXPECT_TRUE(Shown("FinalScore"));
    // The label shows the score cut to a whole number, not rounded: 1234.9 reads "1234".
    EXPECT_EQ(LabelText("FinalScore"), std::to_string(static_cast<int>(race->finalScore)));
    EXPECT_NE(LabelText("FinalTime"), "0");
    EXPECT_NE(LabelText("FinalPosition"), "0");
    // A label can hold the right text and still not be visible, so each one is also looked for in
    // the frame.
    for (const char* name : {"FinalPosition", "FinalTime", "FinalScore"}) {
        const auto r = ObjectRect(name);
        ASSERT_TRUE(r) << name;
        EXPECT_TRUE(RectHasInk(result, *r, kTextInk)) << name << " has no text";
    }
    // The way out is drawn over the panel: its dark text on the accent.
    const auto out = ObjectRect("ResultGarage");
    ASSERT_TRUE(out);
    EXPECT_TRUE(RectHasInk(result, *out, ToRgb(content::theme::Colours::kTextDark))) << "the garage button is hidden";
    EXPECT_TRUE(RectHasInk(result, *out, ToRgb(content::theme::Colours::kAccent), 40, 200)) << "the garage button is hidden";
    ASSERT_TRUE(ClickObject("ResultGarage"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage"; }, 15.0)) << ActiveScene();
}

TEST_F(ChallengesPlaythrough, FollowTheLineScoresTheStraightPathAndPointsToTheNext) {
    DriveIntoChallenge("PathChallenge");
    if (HasFatalFailure()) return;
    Hold(engine::KeyCode::UpArrow);
    ASSERT_TRUE(StepUntil([] { return Shown("PathProgress"); }, 10.0));
    const std::string progress = LabelText("PathProgress");
    EXPECT_EQ(progress.back(), '%') << progress;
    const engine::Picture driving = Frame();
    Save(driving, "path-progress");
    EXPECT_TRUE(RectHasInk(driving, {440, 110, 400, 60}, ToRgb(content::theme::Colours::kAccent), 50, 40)) << "the progress label";
    // The marker stands on the line at the car, drawn over the roof in the line's blue.
    engine::GameObject* marker = engine::GameObject::Find("NodeOnPath");
    ASSERT_TRUE(marker);
    const Vector3 node = marker->transform()->position();
    // The first path runs along x = 0, so only z tells how far the marker has come.
    EXPECT_NEAR(node.x, 0.0f, 0.01f) << "on the straight line";
    EXPECT_GT(node.z, 8.0f);
    EXPECT_TRUE(RectHasInk(driving, Around(RigLens(), node + Vector3(0.0f, 2.4f, 0.0f), 30), {0, 0, 255}, 90, 20))
        << "the marker drawn";
    // The key stays down from the start until the result shows; the straight path needs no
    // steering to be completed.
    ASSERT_TRUE(StepUntil([] { return Shown("PathResult"); }, 10.0));
    Release(engine::KeyCode::UpArrow);
    const std::string result = LabelText("PathResult");
    // Only the word is checked for accuracy, while completion must be exactly 100%.
    EXPECT_NE(result.find("Accuracy "), std::string::npos) << result;
    EXPECT_NE(result.find("Completed 100%"), std::string::npos) << result;
    EXPECT_NE(result.find("Next path: CurveRight"), std::string::npos) << result;
    const engine::Picture done = Frame();
    Save(done, "path-result");
    EXPECT_GT(CountContrast(done, {260, 190, 760, 40}), 40) << "the result text";
    EXPECT_TRUE(RectHasInk(done, {540, 560, 200, 150}, {51, 204, 255}, 70, 200)) << "the straight path's ribbon";
    engine::GameObject* holder = engine::GameObject::Find("PathArrow");
    engine::Transform* shape = holder ? holder->transform()->Find("Shape") : nullptr;
    ASSERT_TRUE(shape);
    engine::GameObject* arrow = shape->gameObject();
    // The shape is looked up first and then watched, because it may become active only some time
    // after the result text.
    ASSERT_TRUE(StepUntil([&] { return arrow->activeInHierarchy(); }, 5.0)) << "the arrow to the next path";
    RunSeconds(0.2);
    const engine::Picture next = Frame();
    Save(next, "path-next");
    EXPECT_TRUE(RectHasInk(next, Around(RigLens(), arrow->transform()->position(), 80), {255, 217, 26}, 50, 20)) << "the arrow drawn";
}

TEST_F(ChallengesPlaythrough, TheDrivingSchoolsFirstGateShowsTheArrowToTheNext) {
    DriveIntoChallenge("DrivingTutorial");
    if (HasFatalFailure()) return;
    engine::GameObject* first = engine::GameObject::Find("DrivingTutorial/CheckPoint1");
    ASSERT_TRUE(first);
    auto* zone = first->GetComponent<TutorialCheckPointTrigger>();
    const engine::Picture start = Frame();
    Save(start, "school-start");
    // The baseline for the check after the gate: an arrow already showing here would make that one
    // meaningless.
    EXPECT_FALSE(Shown("Arrow1"));
    Hold(engine::KeyCode::UpArrow);
    // Waits on the gate's own flag rather than on a distance or a time, so the test does not
    // depend on how fast the car pulls away.
    ASSERT_TRUE(StepUntil([&] { return zone->hasReached; }, 15.0));
    RunSeconds(0.2);
    Release(engine::KeyCode::UpArrow);
    const engine::Picture reached = Frame();
    Save(reached, "school-reached");
    engine::GameObject* arrow = Live("Arrow1");
    ASSERT_TRUE(arrow && arrow->activeInHierarchy());
    EXPECT_TRUE(RectHasInk(reached, Around(RigLens(), arrow->transform()->position(), 60), {255, 217, 26}, 50, 20))
        << "the arrow to the next gate";
    EXPECT_TRUE(RectHasInk(reached, {0, 200, kWidth, 300}, {242, 89, 25}, 60, 200)) << "the gates' posts";
    // Reaching one gate must light only its own arrow; an Arrow2 that is absent or inactive both
    // pass.
    EXPECT_FALSE(Live("Arrow2") && Live("Arrow2")->activeInHierarchy());
}

} // namespace
