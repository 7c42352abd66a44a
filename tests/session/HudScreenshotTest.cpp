// The race HUD on screen: a time trial on the test track, drawn by the headless renderer at
// 640 x 360 and read back as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "car/input/CarControls.h"
#include "content/DrivingScene.h"
#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UISprite.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/hud/ScoreCardButton.h"
#include "race_view/hud/progressBarGUI.h"
#include "race_view/hud/speedMeterGUI.h"
#include "support/TempDir.h"

namespace {

using engine::KeyCode;
using L = content::HudLayout;
using D = content::DialLayout;
using C = content::HudColours;

struct Rgb {
    int r, g, b;
};

Rgb ToRgb(engine::Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

bool Near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class HudScreenshot : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        engine::RenderSystem::SetEnabled(true);
        EnterMenus(L::kWidth, L::kHeight);
    }
    void TearDown() override {
        engine::Input::SetKey(KeyCode::UpArrow, false);
        MenusFixture::TearDown();
    }
    // The menus' way into the time trial, the intro skipped, then "Go" and 2 s of throttle.
    void DriveAfterGo() {
        OpenTrack("time");
        if (HasFatalFailure()) return;
        RunGameSeconds(3.2, 0.02);
        Tap(Live("SkipIntro"));
        ASSERT_TRUE(StepUntil([&] { return session->goCounterDone; }, 3000));
        engine::Input::SetKey(KeyCode::UpArrow, true);
        RunGameSeconds(2.0, 0.02);
    }
    engine::Picture Shot() {
        const std::string path = data->File("hud" + std::to_string(shots++) + ".png");
        EXPECT_TRUE(engine::ScreenCapture::WriteScreenPng(path));
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(engine::AtomicFile::ReadAll(path, bytes));
        auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
        EXPECT_TRUE(picture);
        if (!picture) return {};
        EXPECT_EQ(picture->width, L::kWidth);
        EXPECT_EQ(picture->height, L::kHeight);
        return *picture;
    }
    // Pixel at (x, y) from the bottom-left; the PNG's rows run from the top.
    static Rgb At(const engine::Picture& p, int x, int y) {
        const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(p.height - 1 - y) * p.width + x) * 4];
        return {px[0], px[1], px[2]};
    }
    static int Count(const engine::Picture& p, int x0, int y0, int x1, int y1, Rgb colour, int tolerance) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Near(At(p, x, y), colour, tolerance)) ++n;
        return n;
    }
    struct Point {
        int x, y;
    };
    static std::vector<Point> BoxCentres() {
        std::vector<Point> points;
        // Inside each icon button, left of its glyph.
        for (content::HudBox b : {L::kCameraButton, L::kPauseButton}) points.push_back({b.x - b.w / 2 + 5, b.y});
        return points;
    }
    int shots = 0;
};

// The dial's corner: bottom right, a quarter of the screen each way; one dial unit a pixel here.
constexpr int kDialX = L::kWidth - L::kWidth / 8, kDialY = L::kHeight / 8;

TEST_F(HudScreenshot, DialBarClockPauseAndCardOnTheTestTrack) {
    DriveAfterGo();
    engine::GameObject* car = session->rigidPlayer->gameObject();
    auto* dial = car->GetComponentInChildren<speedMeterGUI>(true);
    ASSERT_TRUE(dial);
    const engine::Picture first = Shot();
    ASSERT_FALSE(first.rgba.empty());

    // The speed needle lies on the line the car's speed gives, not on the one of standing still.
    const engine::Vector3 v = car->GetComponent<engine::Rigidbody>()->velocity();
    const engine::Vector3 forward = car->transform()->forward(), right = car->transform()->right();
    const float kmh = std::sqrt(std::pow(engine::Vector3::Dot(v, forward), 2.0f) + std::pow(engine::Vector3::Dot(v, right), 2.0f)) * 3.6f;
    ASSERT_GT(kmh, 15.0f);   // it drove
    EXPECT_NEAR(dial->speedValue, kmh, 2.0f);
    const float angle = (D::kMinAngle + std::min(kmh / D::kMaxSpeed, 1.0f) * (D::kMaxAngle - D::kMinAngle)) * 3.14159265f / 180.0f;
    const float pivotX = kDialX + D::kSpeedNeedleX, pivotY = kDialY + D::kNeedleY;
    const Rgb needle = ToRgb(C::kSpeedNeedle);
    for (float r : {10.0f, 18.0f, 26.0f}) {
        const int x = static_cast<int>(std::lround(pivotX - r * std::cos(angle)));
        const int y = static_cast<int>(std::lround(pivotY + r * std::sin(angle)));
        EXPECT_TRUE(Near(At(first, x, y), needle, 12)) << "r " << r;
        const int restX = static_cast<int>(std::lround(pivotX - r)), restY = static_cast<int>(std::lround(pivotY));
        EXPECT_FALSE(Near(At(first, restX, restY), needle, 40)) << "rest line, r " << r;
    }

    // The nitro bar: each segment in its palette's colour for the tank's fill.
    CarControls* controls = CarControls::instance.get();
    ASSERT_TRUE(controls && controls->ppGuiNos);
    progressBarGUI* bar = controls->ppGuiNos.get();
    auto* hudCamera = Live("HUD Camera")->GetComponent<engine::Camera>();
    const auto segments = bar->gameObject()->GetComponentsInChildren<engine::UISprite>(true);
    ASSERT_EQ(static_cast<int>(segments.size()), L::kNosSegments);
    for (int i = 0; i < L::kNosSegments; ++i) {
        const bool filled = i < bar->progress * L::kNosSegments / 100;
        const engine::Color expected = progressBarGUI::PaletteColor(filled ? bar->colors : bar->dcolors, i, L::kNosSegments,
                                                                    bar->smoothColoring);
        const engine::Vector3 p = hudCamera->WorldToScreenPoint(segments[i]->transform()->position());
        EXPECT_TRUE(Near(At(first, static_cast<int>(p.x), static_cast<int>(p.y)), ToRgb(expected), 8)) << "segment " << i;
    }

    // The clock: white glyphs, red ones from 15 s left.
    const int cx0 = L::kClockX - 50, cx1 = L::kClockX + 50, cy0 = L::kClockY - 14, cy1 = L::kClockY + 14;
    EXPECT_GT(Count(first, cx0, cy0, cx1, cy1, {255, 255, 255}, 30), 40);
    EXPECT_EQ(Count(first, cx0, cy0, cx1, cy1, {255, 0, 0}, 60), 0);

    // A time trial has no teams: the corner's team boards show nothing.
    for (content::HudBox b : {L::kRedBoard, L::kBlueBoard})
        for (engine::Color team : {C::kRedTeam, C::kBlueTeam})
            EXPECT_EQ(Count(first, b.x - b.w / 2, b.y - b.h / 2, b.x + b.w / 2, b.y + b.h / 2, ToRgb(team), 6), 0);

    // A pause takes the HUD's boxes away; the resume puts their pixels back.
    session->PauseGame();
    RunFrames(2, 0.02);
    const engine::Picture paused = Shot();
    for (auto point : BoxCentres()) EXPECT_FALSE(Near(At(paused, point.x, point.y), At(first, point.x, point.y), 4)) << point.x << "," << point.y;
    session->PauseGame();
    RunFrames(2, 0.02);
    const engine::Picture resumed = Shot();
    int k = 0;
    for (auto point : BoxCentres()) {
        EXPECT_TRUE(Near(At(first, point.x, point.y), ToRgb(content::theme::Colours::kSecondary), 40)) << "box " << k;
        EXPECT_TRUE(Near(At(resumed, point.x, point.y), At(first, point.x, point.y), 0)) << "box " << k;
        ++k;
    }

    // Below 15 s the clock turns red.
    ASSERT_TRUE(StepUntil([&] { return session->timeLeft <= 15.0f; }, 2000));
    Step();
    const engine::Picture late = Shot();
    EXPECT_GT(Count(late, cx0, cy0, cx1, cy1, {255, 0, 0}, 60), 40);
    EXPECT_EQ(Count(late, cx0, cy0, cx1, cy1, {255, 255, 255}, 30), 0);

    // The score card's panel covers the screen, dial corner included.
    ASSERT_TRUE(ScoreCardButton::instance);
    ScoreCardButton::instance->Show();
    RunFrames(2, 0.02);
    const engine::Picture card = Shot();
    const Rgb panel = ToRgb(C::kCardPanel);
    int covered = 0, points = 0;
    for (int y = 4; y < L::kHeight; y += 16)
        for (int x = 4; x < L::kWidth; x += 16, ++points)
            if (Near(At(card, x, y), panel, 3)) ++covered;
    EXPECT_GT(covered, points * 9 / 10);
    EXPECT_TRUE(Near(At(card, kDialX, kDialY), panel, 3));
    EXPECT_TRUE(Near(At(card, 2, 2), panel, 3));
    EXPECT_TRUE(Near(At(card, L::kWidth - 3, L::kHeight - 3), panel, 3));
}

} // namespace
