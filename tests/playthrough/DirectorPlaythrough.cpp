// The photo mode as a player meets it in free drive on the test track: the HUD's director
// button freezes the game and shows the camera buttons; a held zoom moves the camera; the
// sepia filter; the hide button takes a clean picture into the gallery and a click or Escape
// brings the interface back; the button again returns to the race and the chase camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "GarageStartFixture.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "platform/Gallery.h"
#include "race_view/cameras/BoostCamera.h"
#include "race_view/cameras/Director.h"
#include "race_view/cameras/EffectsManager.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"
#include "support/LogCapture.h"

namespace {

using engine::KeyCode;

class DirectorPlaythrough : public GarageStartFixture {
protected:
    // DIRECTOR_SHOTS=1 keeps the frames the test reads in /tmp.
    static void Save(const engine::Picture& p, const std::string& name) { KeepShot(p, "DIRECTOR_SHOTS", "/tmp/director-" + name + ".png"); }

    void TearDown() override {
        platform::Gallery::ResetForTests();
        GarageStartFixture::TearDown();
    }

    // A carousel item beyond the screen's edge is brought in by the arrow keys.
    void Choose(const std::string& name, const std::function<bool()>& chosen) {
        for (int i = 0; i < 8 && !chosen(); ++i) {
            const auto r = ObjectRect(name);
            if (!r || r->x < 0 || r->x + r->w > kWidth) Press(KeyCode::RightArrow);
            else if (!ClickObject(name)) return;
            RunSeconds(0.6);
        }
        ASSERT_TRUE(chosen()) << name;
    }

    // Garage, Single player, Free drive, the track; the intro skipped, the countdown over.
    void FreeDriveOn(const std::string& track) {
        ASSERT_TRUE(ClickObject("SinglePlayerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("free"); }, 5.0));
        RunSeconds(0.5);
        Choose("free", [&] { return Shown(track); });
        RunSeconds(0.6);
        Choose(track, [&] { return !Shown(track) || ActiveScene() == track; });
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == track && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
        RunSeconds(0.7);
        ASSERT_TRUE(ClickObject("SkipIntro"));
        ASSERT_TRUE(StepUntil([] { return Shown("Director Button"); }, 15.0));
        RunSeconds(0.5);
    }

    // Held down with the mouse for a while, then let go.
    void HoldClick(const std::string& name, double seconds) {
        const auto r = ObjectRect(name);
        ASSERT_TRUE(r) << name;
        engine::Input::SetMousePosition(static_cast<float>(r->x + r->w / 2), static_cast<float>(kHeight - 1 - (r->y + r->h / 2)));
        engine::Input::SetMouseButton(0, true);
        RunSeconds(seconds);
        engine::Input::SetMouseButton(0, false);
        Step();
    }

    static float MeanRedOverBlue(const engine::Picture& p) {
        double red = 0.0, blue = 0.0;
        for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
            red += p.rgba[i];
            blue += p.rgba[i + 2];
        }
        const double n = static_cast<double>(p.rgba.size() / 4);
        return static_cast<float>((red - blue) / n);
    }

    static engine::Camera* ChaseCamera() {
        SoccerCamera* rig = SoccerCamera::Instance.get();
        return rig && rig->cam ? rig->cam->GetComponent<engine::Camera>() : nullptr;
    }

    static std::string Screenshot() { return (std::filesystem::path(engine::Application::persistentDataPath()) / "screenshot.jpg").string(); }

    static int GalleryPictures() {
        const std::filesystem::path album = std::filesystem::path(platform::Gallery::Folder()) / "BrimhaltSnap";
        std::error_code ec;
        if (!std::filesystem::exists(album, ec)) return 0;
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(album, ec)) n += e.path().extension() == ".png";
        return n;
    }
};

TEST_F(DirectorPlaythrough, FromFreeDriveThePhotoModeFreezesFiltersHidesAndSnapsThenTheRaceGoesOn) {
    FreeDriveOn("TestTrack");
    if (HasFatalFailure()) return;
    LogCapture log;

    // The director opens: the game stands still and its buttons are on screen.
    ASSERT_TRUE(ClickObject("Director Button"));
    ASSERT_TRUE(StepUntil([] { return Director::IsVisible && Director::instance; }, 2.0));
    RunSeconds(0.3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const engine::Picture opened = Frame();
    Save(opened, "open");
    for (const char* button : {"ZoomIn Button", "MoveUp Button", "RotateLeft Button", "Hide Button", "Sepia"}) {
        const auto r = ObjectRect(button);
        ASSERT_TRUE(r) << button;
        EXPECT_GT(CountContrast(opened, *r), 20) << button << " is not drawn";
    }

    // A held zoom flies the camera forward.
    engine::GameObject* body = SoccerCamera::Instance->DirectorObj.get();
    const engine::Vector3 before = body->transform()->position();
    HoldClick("ZoomIn Button", 1.0);
    if (HasFatalFailure()) return;
    RunSeconds(0.5);
    EXPECT_GT((body->transform()->position() - before).magnitude(), 0.5f);
    const engine::Picture zoomed = Frame();
    Save(zoomed, "zoomed");
    EXPECT_GT(CountChanged(opened, zoomed, 4, 30), 500) << "the view did not move";

    // Sepia: the picture turns brown and the item shows its selected look.
    const float plainWarmth = MeanRedOverBlue(zoomed);
    ASSERT_TRUE(ClickObject("Sepia"));
    RunSeconds(0.2);
    const engine::Picture sepia = Frame();
    Save(sepia, "sepia");
    EXPECT_GT(MeanRedOverBlue(sepia), plainWarmth + 25.0f);
    engine::GameObject* sepiaItem = Live("Sepia");
    ASSERT_NE(sepiaItem, nullptr);
    engine::Transform* selectedLook = sepiaItem->transform()->Find("icon_d");
    ASSERT_NE(selectedLook, nullptr);
    EXPECT_TRUE(selectedLook->gameObject()->activeInHierarchy());

    // Hide: no HUD or director widgets; the screenshot lands a tenth of a second later.
    std::filesystem::remove(Screenshot());
    ASSERT_TRUE(ClickObject("Hide Button"));
    const engine::Picture hidden = Frame();
    Save(hidden, "hidden");
    for (const char* button : {"ZoomIn Button", "Hide Button", "Sepia", "Director Button"}) {
        const auto r = ObjectRect(button);
        ASSERT_TRUE(r) << button;
        EXPECT_FALSE(RectHasInk(hidden, *r, kTextInk, 30, 12)) << button << " still drawn";
    }
    ASSERT_TRUE(StepUntil([] { return std::filesystem::exists(Screenshot()); }, 1.0));
    EXPECT_TRUE(log.Contains("did save: True"));
    EXPECT_EQ(GalleryPictures(), 1);

    // A click anywhere brings it back, the director still open; hidden again, Escape does too.
    Click(640, 360);
    RunSeconds(0.2);
    EXPECT_TRUE(Director::IsVisible);
    EXPECT_GT(CountContrast(Frame(), *ObjectRect("ZoomIn Button")), 20);
    ASSERT_TRUE(ClickObject("Hide Button"));
    RunSeconds(0.3);
    Press(KeyCode::Escape);
    RunSeconds(0.2);
    EXPECT_TRUE(Director::IsVisible);
    EXPECT_TRUE(Director::instance);
    EXPECT_GT(CountContrast(Frame(), *ObjectRect("ZoomIn Button")), 20);

    // The button again: the race runs, the chase camera follows the car.
    ASSERT_TRUE(ClickObject("Director Button"));
    RunSeconds(0.5);
    EXPECT_FALSE(Director::IsVisible);
    EXPECT_GT(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(Shown("ZoomIn Button"));

    // Driving on, the chase camera follows behind the car again.
    engine::GameObject* car = GameSession::Instance ? GameSession::Instance->PlayerCar() : nullptr;
    ASSERT_NE(car, nullptr);
    const engine::Vector3 start = car->transform()->position();
    Hold(KeyCode::UpArrow);
    RunSeconds(2.0);
    Release(KeyCode::UpArrow);
    EXPECT_GT((car->transform()->position() - start).magnitude(), 3.0f);
    engine::Camera* chase = ChaseCamera();
    ASSERT_NE(chase, nullptr);
    const engine::Vector3 local = car->transform()->InverseTransformPoint(chase->transform()->position());
    EXPECT_LT(local.z, -3.0f) << "the camera is not behind the car";
    EXPECT_LT(local.magnitude(), 15.0f);
    EXPECT_FLOAT_EQ(chase->fieldOfView, 50.0f);

    // With the nitro key the view widens and the radial blur comes on; both go back after it.
    BoostCamera* boost = engine::FindObjectOfType<BoostCamera>();
    ASSERT_NE(boost, nullptr);
    ASSERT_GT(boost->deviceQuality, 50) << "the blur needs a device score above 50";
    Hold(KeyCode::UpArrow);
    Hold(KeyCode::LeftShift);
    EXPECT_TRUE(StepUntil([&] { return chase->fieldOfView > 50.5f && boost->blur && boost->blur->enabled(); }, 3.0))
        << chase->fieldOfView;
    Release(KeyCode::LeftShift);
    Release(KeyCode::UpArrow);
    EXPECT_TRUE(StepUntil([&] { return chase->fieldOfView <= 50.01f && !boost->blur->enabled(); }, 15.0))
        << chase->fieldOfView;
}

} // namespace
