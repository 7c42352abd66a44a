// A desktop race as a player sees it, in a time trial on the test track and in the soccer arena:
// no touch control over the road, one dial, the player's, in its corner; every box of the HUD
// holding its text; "Skip intro" clear of the dial.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GarageStartFixture.h"
#include "car/input/CarControls.h"
#include "ui/ProgressButton.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/hud/speedMeterGUI.h"
#include "session/GameSession.h"

namespace {

namespace theme = content::theme;
using L = content::HudLayout;

Rgb ToRgb(engine::Color c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f), static_cast<int>(c.b * 255.0f + 0.5f)};
}

// A box of the 640 x 360 HUD layout (centre and size, from the bottom-left) as frame pixels.
PixelRect OnFrame(content::HudBox b) {
    constexpr int k = 2;   // the 1280 x 720 frame
    return {(b.x - b.w / 2) * k, (L::kHeight - b.y - b.h / 2) * k, b.w * k, b.h * k};
}

// The dial's corner: the bottom-right quarter each way.
constexpr PixelRect kDialCorner{960, 540, 320, 180};

bool Overlap(PixelRect a, PixelRect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class DesktopLooksPlaythrough : public GarageStartFixture {
protected:
    static void Keep(const engine::Picture& p, const std::string& name) {
        if (!std::getenv("HUD_SHOTS")) return;
        const auto png = engine::ImageCodec::EncodePNG(p);
        if (FILE* f = std::fopen(("/tmp/hud-" + name + ".png").c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    static GameSession* Session() { return GameSession::Instance.get(); }

    // The cars whose dial draws: its corner camera on, its counters live.
    static int DrawnDials(engine::GameObject** which) {
        int drawn = 0;
        for (const auto& car : Session()->cars) {
            if (!car) continue;
            auto* dial = car->gameObject()->GetComponentInChildren<speedMeterGUI>(true);
            auto* camera = dial ? dial->transform()->parent()->gameObject()->GetComponent<engine::Camera>() : nullptr;
            const bool cameraOn = camera && camera->isActiveAndEnabled();
            EXPECT_EQ(cameraOn, dial && dial->isActiveAndEnabled()) << car->gameObject()->name();
            if (cameraOn) {
                ++drawn;
                *which = car->gameObject();
            }
        }
        return drawn;
    }

    // The phone's on-screen controls: none of them live on the desktop.
    static int LiveTouchControls() {
        CarControls* controls = CarControls::instance.get();
        if (!controls) return -1;
        int live = 0;
        for (const auto& g : {controls->accelerateButton, controls->reverseButton, controls->leftButton, controls->rightButton})
            live += g && g->activeInHierarchy() ? 1 : 0;
        for (ProgressButton* b : {controls->nosButton.get(), controls->driftButtonRight.get(), controls->jumpButtonLeft.get()})
            live += b && b->gameObject()->activeInHierarchy() ? 1 : 0;
        return live;
    }
};

TEST_F(DesktopLooksPlaythrough, ATimeTrialOnTheTestTrackDrawsNoTouchControlAndOneDial) {
    ASSERT_EQ(engine::Application::platform(), engine::RuntimePlatform::LinuxPlayer);
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("free") && Shown("time"); }, 5.0));
    RunSeconds(0.5);
    ChooseItem("time", [] { return Shown("TestTrack"); });
    RunSeconds(0.6);
    ChooseItem("TestTrack", [] { return !Shown("TestTrack"); });
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
    RunSeconds(0.7);   // the shutter opens
    const auto skip = ObjectRect("SkipIntro");
    ASSERT_TRUE(skip);
    EXPECT_FALSE(Overlap(*skip, kDialCorner)) << "\"Skip intro\" covers the dial";
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([] { return Session() && Session()->goCounterDone; }, 15.0));

    // Driven from the keyboard, as a desktop player does.
    Hold(engine::KeyCode::UpArrow);
    RunSeconds(2.0);
    Release(engine::KeyCode::UpArrow);
    Step();
    EXPECT_EQ(LiveTouchControls(), 0);
    engine::GameObject* shown = nullptr;
    EXPECT_EQ(DrawnDials(&shown), 1);
    EXPECT_EQ(shown, Session()->PlayerCar());

    const engine::Picture play = Frame();
    Keep(play, "trial");
    EXPECT_FALSE(IsOneColour(play));
    EXPECT_GT(CountContrast(play, {0, 300, 1280, 240}), 2000) << "the road ahead";
    // The clock at the top and the dial's digits hold text.
    EXPECT_TRUE(RectHasInk(play, {540, 10, 200, 80}, ToRgb(theme::Colours::kText), 40, 60)) << "the clock";
    EXPECT_TRUE(RectHasInk(play, {kDialCorner.x, kDialCorner.y, kDialCorner.w, 60}, {255, 255, 255}, 40, 150)) << "dial digits";
    // The icon buttons of the top right: a glyph on each, on the theme's colour.
    for (const char* button : {"Camera Button", "Pause Button"}) {
        const auto r = ObjectRect(button);
        ASSERT_TRUE(r) << button;
        EXPECT_TRUE(RectHasInk(play, *r, ToRgb(theme::Colours::kText), 40, 20)) << button;
    }
}

TEST_F(DesktopLooksPlaythrough, TheArenaShowsOneDialAndEveryBoxHoldsItsText) {
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("singleAI"); }, 5.0));
    RunSeconds(0.5);
    ChooseItem("singleAI", [] { return Shown("SoccerDrift"); });
    RunSeconds(0.6);
    ChooseItem("SoccerDrift", [] { return !Shown("SoccerDrift"); });
    ASSERT_TRUE(StepUntil([] { return Shown("SkipIntro"); }, 30.0)) << ActiveScene();
    RunSeconds(0.7);   // the shutter opens
    Keep(Frame(), "intro");
    const auto skip = ObjectRect("SkipIntro");
    ASSERT_TRUE(skip);
    EXPECT_FALSE(Overlap(*skip, kDialCorner)) << "\"Skip intro\" covers the dial";
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([] { return Session() && Session()->goCounterDone; }, 15.0));
    RunSeconds(1.0);

    GameSession* session = Session();
    ASSERT_EQ(session->cars.size(), 4u);
    EXPECT_EQ(LiveTouchControls(), 0);
    engine::GameObject* shown = nullptr;
    EXPECT_EQ(DrawnDials(&shown), 1);
    EXPECT_EQ(shown, session->PlayerCar());

    const engine::Picture play = Frame();
    Keep(play, "arena");
    // The dial: its digits in the number font, white on the dial's face.
    EXPECT_TRUE(RectHasInk(play, {kDialCorner.x, kDialCorner.y, kDialCorner.w, 60}, {255, 255, 255}, 40, 150)) << "dial digits";

    // The team boards: each header names its team in text on the team's colour, and a row per
    // player (two a side) holds a name; no part of a board is one flat colour.
    const Rgb text = ToRgb(theme::Colours::kText);
    struct Board {
        content::HudBox header;
        engine::Color team;
        const char* name;
    };
    for (const Board& b : {Board{L::kRedBoard, content::HudColours::kRedTeam, "red"}, Board{L::kBlueBoard, content::HudColours::kBlueTeam, "blue"}}) {
        const PixelRect header = OnFrame(b.header);
        EXPECT_TRUE(RectHasInk(play, header, ToRgb(b.team), 24, header.w * header.h / 3)) << b.name << " header";
        EXPECT_TRUE(RectHasInk(play, header, text, 40, 40)) << b.name << " header text";
        for (int row = 0; row < 2; ++row) {
            const PixelRect r{header.x, header.y + header.h + row * L::kBoardRowH * 2, header.w, L::kBoardRowH * 2};
            EXPECT_TRUE(RectHasInk(play, r, text, 40, 30)) << b.name << " row " << row;
            EXPECT_GT(CountContrast(play, r), 30) << b.name << " row " << row;
        }
    }
    // The icon buttons of the top right: a glyph on each.
    for (const char* button : {"Camera Button", "Pause Button"}) {
        const auto r = ObjectRect(button);
        ASSERT_TRUE(r) << button;
        EXPECT_TRUE(RectHasInk(play, *r, text, 40, 20)) << button;
        EXPECT_TRUE(RectHasInk(play, *r, ToRgb(theme::Colours::kSecondary), 30, r->w * r->h / 3)) << button;
    }
}

} // namespace
