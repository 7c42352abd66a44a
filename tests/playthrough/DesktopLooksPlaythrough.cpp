// A desktop player's garage and races: a time trial on the test track and the soccer arena with
// no touch control over the road, one dial, the player's, in its corner, every box of the HUD
// holding its text and "Skip intro" clear of the dial; Escape asking to quit only from the garage
// itself and going one screen back from the customise screen; a row with four more entries than
// its own six pages, and the last entry is reached by mouse and by keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "car/input/CarControls.h"
#include "content/GarageInterface.h"
#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "garage/CameraRotate.h"
#include "multiplayer/NetworkRigidbody.h"
#include "paint/ProjectorNGUI.h"
#include "race_view/hud/speedMeterGUI.h"
#include "session/GameSession.h"
#include "ui/GuiManager.h"
#include "ui/ProgressButton.h"

namespace {

using engine::KeyCode;

constexpr Rgb kAccent{242, 140, 25};
constexpr Rgb kSecondary{57, 95, 171};
const char* const kQuit = "Messages/ApplicationQuitConfirmation";

namespace theme = content::theme;
using L = content::HudLayout;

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
    void TearDown() override {
        content::GarageEntries::Clear();
        GarageStartFixture::TearDown();
    }
    static std::string Top() {
        auto e = GuiManager::peek_gui("");
        return e ? e->name : "";
    }
    static ProjectorNGUI* Editor() { return ProjectorNGUI::Instance.get(); }
    static bool Near(Rgb a, Rgb b, int tolerance = 24) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    // The tile's colour beside its icon, as drawn.
    static Rgb TileColour(const engine::Picture& frame, const std::string& name) {
        const PixelRect r = RectOf(Live(name));
        return At(frame, r.x + 12, r.y + r.h / 2);
    }
    // The garage as it opened: Single player drawn in the accent colour, nothing over it.
    void ExpectGarageShown() {
        ASSERT_TRUE(StepUntil([] { return Shown("SinglePlayerButton") && CameraRotate::instance->inputEnabled; }, 5.0));
        RunSeconds(0.5);
        EXPECT_EQ(Top(), "");
        EXPECT_FALSE(GuiManager::lastMsg);
        EXPECT_TRUE(Near(TileColour(Frame(), "SinglePlayerButton"), kAccent)) << "the garage's row is drawn";
    }
    // Four more entries after the row's own six, added to the garage on screen.
    void AddEntries() {
        const struct {
            const char* name;
            const char* icon;
            const char* key;
        } added[] = {{"ChatEntry", content::theme::Glyphs::kUsers, "Play"},
                     {"ClubsEntry", content::theme::Glyphs::kTrophy, "Garage"},
                     {"CareerEntry", content::theme::Glyphs::kRoad, "Level"},
                     {"DeveloperEntry", content::theme::Glyphs::kFilm, "Settings"}};
        for (const auto& e : added) {
            const std::string name = e.name;
            content::GarageEntries::Add(name, e.icon, e.key, [this, name] { pressed.push_back(name); });
        }
    }
    // Tab until the object has the selection; false after a full round.
    bool TabTo(const std::string& name) {
        for (int i = 0; i < 40; ++i) {
            if (engine::UIKeyNavigation::selected() == Live(name)) return true;
            Press(KeyCode::Tab);
        }
        return false;
    }
    std::vector<std::string> pressed;
    static void Keep(const engine::Picture& p, const std::string& name) { KeepShot(p, "HUD_SHOTS", "/tmp/hud-" + name + ".png"); }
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
    OpenTheArenasIntro();
    if (HasFatalFailure()) return;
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
    // Beside the player's car and over the ball: no bare white block (a team badge without its
    // picture draws nothing).
    for (const PixelRect r : {PixelRect{600, 490, 80, 90}, PixelRect{600, 330, 80, 70}})
        EXPECT_LT(CountNear(play, r, {255, 255, 255}, 3), r.w * r.h / 10) << "white block at " << r.x << "," << r.y;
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

TEST_F(DesktopLooksPlaythrough, EscapeAsksToQuitOnlyFromTheGarageAndGoesBackFromTheCustomiseScreen) {
    // In the garage itself Escape asks to quit; Escape again closes the question.
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return Shown(kQuit); }, 2.0));
    RunSeconds(0.3);
    EXPECT_EQ(Top(), kQuit);
    EXPECT_GT(CountContrast(Frame(), {440, 260, 400, 200}), 100) << "the question is drawn";
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live(kQuit); }, 2.0));
    ExpectGarageShown();

    // The customise screen, then its decal tab: each Escape goes one screen back.
    ASSERT_TRUE(StepUntil([] { return Shown("CustomizePanel"); }, 5.0));
    ASSERT_TRUE(ClickObject("CustomizePanel"));
    ASSERT_TRUE(StepUntil([] { return Editor() && Editor()->doEdit; }, 5.0));
    RunSeconds(0.6);
    engine::GameObject* bar = Editor()->ButtonsPanel.get();
    ASSERT_TRUE(bar && bar->activeInHierarchy());
    ClickOn(bar->transform()->Find("EditDecalButton")->gameObject());
    ASSERT_TRUE(StepUntil([] { return Shown("DecalsPanel"); }, 3.0));
    RunSeconds(0.5);
    const PixelRect panel = RectOf(Live("DecalsPanel")->transform()->Find("CloseTabButton")->gameObject());
    EXPECT_GT(CountContrast(Frame(), panel), 20) << "the decal tab is drawn";

    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([bar] { return !Shown("DecalsPanel") && bar->activeInHierarchy(); }, 3.0));
    RunSeconds(0.5);
    EXPECT_TRUE(Editor()->doEdit) << "back to the tool bar, still customising";
    EXPECT_FALSE(Live(kQuit));
    const PixelRect back = RectOf(bar->transform()->Find("EditorBackButton")->gameObject());
    EXPECT_TRUE(Near(At(Frame(), back.x + 12, back.y + back.h / 2), kAccent)) << "the tool bar's back button is drawn";

    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Editor()->doEdit; }, 5.0));
    EXPECT_FALSE(Live(kQuit)) << "Escape from the customise screen is back, not quit";
    ExpectGarageShown();

    // The garage's paint panels close by Escape as by their button.
    ASSERT_TRUE(ClickObject("PaintButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("PrimaryPaint"); }, 2.0));
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("PrimaryPaint"); }, 2.0));
    EXPECT_FALSE(Live(kQuit));
    ExpectGarageShown();

    // Back in the garage, Escape asks to quit again.
    Press(KeyCode::Escape);
    EXPECT_TRUE(StepUntil([] { return Shown(kQuit); }, 2.0));
}

TEST_F(DesktopLooksPlaythrough, FourAddedEntriesPageTheRowAndTheLastIsReachedByMouseAndByKeys) {
    AddEntries();
    RunSeconds(0.5);
    // The first page keeps the row's own six as they were; the next-page arrow and the page dots
    // tell that more entries are there.
    engine::Picture frame = Frame();
    // The game's own added entries (career, social) fill the second page; the four follow.
    EXPECT_EQ(content::GarageEntries::PageCount(), 3);
    EXPECT_EQ(content::GarageEntries::Page(), 0);
    for (const char* own : {"SinglePlayerButton", "QuickPlayButton", "SoccerPlayButton", "FreePlayButton",
                            "LeaderboardButton", "ReplaysButton"})
        EXPECT_TRUE(Shown(own)) << own;
    EXPECT_TRUE(Near(TileColour(frame, "ReplaysButton"), kSecondary));
    EXPECT_FALSE(Shown("DeveloperEntry"));
    EXPECT_FALSE(Shown("PreviousEntriesButton"));
    ASSERT_TRUE(Shown("NextEntriesButton"));
    EXPECT_GE(CountContrast(frame, RectOf(Live("NextEntriesButton"))), 40) << "the arrow is drawn";
    const PixelRect dots = RectOf(Live("EntryPages"));
    EXPECT_TRUE(RectHasInk(frame, {dots.x - 30, dots.y - 6, dots.w + 60, dots.h + 12}, kAccent, 40, 20))
        << "the page dots are drawn";

    // Mouse: the arrow turns the pages, the last entry is drawn and a click presses it.
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(ClickObject("NextEntriesButton"));
        RunSeconds(0.3);
    }
    ASSERT_TRUE(StepUntil([] { return Shown("DeveloperEntry"); }, 2.0));
    RunSeconds(0.3);
    frame = Frame();
    EXPECT_EQ(content::GarageEntries::Page(), 2);
    EXPECT_FALSE(Shown("SinglePlayerButton"));
    EXPECT_FALSE(Shown("NextEntriesButton"));
    EXPECT_TRUE(Shown("PreviousEntriesButton"));
    const PixelRect last = RectOf(Live("DeveloperEntry"));
    EXPECT_TRUE(Near(TileColour(frame, "DeveloperEntry"), kSecondary));
    EXPECT_TRUE(RectHasInk(frame, {last.x, last.y + last.h * 2 / 3, last.w, last.h / 3}, kTextInk)) << "its label";
    ASSERT_TRUE(ClickObject("DeveloperEntry"));
    Step(2);
    EXPECT_EQ(pressed, std::vector<std::string>{"DeveloperEntry"});

    // Back to the first page by its arrow.
    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(ClickObject("PreviousEntriesButton"));
        RunSeconds(0.3);
    }
    ASSERT_TRUE(StepUntil([] { return Shown("SinglePlayerButton"); }, 2.0));
    RunSeconds(0.3);
    EXPECT_TRUE(Near(TileColour(Frame(), "SinglePlayerButton"), kAccent));

    // Keys: Tab reaches the arrow, Space turns the page and leaves the selection on its first
    // entry; Tab goes on to the last, Space presses it.
    ASSERT_TRUE(TabTo("NextEntriesButton"));
    Press(KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return Shown("Career Button"); }, 2.0));
    // The career entry the game adds comes first on the middle page; the arrow keeps the
    // selection while a page follows, and the last page's turn leaves it on its first entry.
    EXPECT_EQ(engine::UIKeyNavigation::selected(), Live("NextEntriesButton"));
    Press(KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return Shown("DeveloperEntry"); }, 2.0));
    EXPECT_EQ(engine::UIKeyNavigation::selected(), Live("DeveloperEntry"));
    ASSERT_TRUE(TabTo("DeveloperEntry"));
    Step(2);
    frame = Frame();
    ASSERT_TRUE(engine::UIKeyNavigation::frameObject());
    const PixelRect framed = RectOf(Live("DeveloperEntry"));
    EXPECT_GE(CountContrast(frame, {framed.x - 10, framed.y - 10, framed.w + 20, 12}), 30) << "the selection frame is drawn";
    Press(KeyCode::Space);
    Step(2);
    EXPECT_EQ(pressed, (std::vector<std::string>{"DeveloperEntry", "DeveloperEntry"}));
}

} // namespace
