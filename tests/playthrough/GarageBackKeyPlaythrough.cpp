// The back key and the garage's row of entries as a returning player meets them: Escape asks to
// quit only from the garage itself and goes one screen back from the customise screen; a row
// with four more entries than its own six pages, and the last entry is reached by mouse and by
// keys.
#include <gtest/gtest.h>

#include "GarageStartFixture.h"

#include <string>
#include <vector>

#include "content/GarageInterface.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "garage/CameraRotate.h"
#include "paint/ProjectorNGUI.h"
#include "ui/GuiManager.h"

namespace {

using engine::KeyCode;

constexpr Rgb kAccent{242, 140, 25};
constexpr Rgb kSecondary{57, 95, 171};
const char* const kQuit = "Messages/ApplicationQuitConfirmation";

class GarageBackKeyPlaythrough : public GarageStartFixture {
protected:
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
};

TEST_F(GarageBackKeyPlaythrough, EscapeAsksToQuitOnlyFromTheGarageAndGoesBackFromTheCustomiseScreen) {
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

// A garage whose row holds four added entries after its own six.
class GarageRowPlaythrough : public GarageBackKeyPlaythrough {
protected:
    void BeforeStart() override {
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
    void TearDown() override {
        content::GarageEntries::Clear();
        GarageBackKeyPlaythrough::TearDown();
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
};

TEST_F(GarageRowPlaythrough, FourAddedEntriesPageTheRowAndTheLastIsReachedByMouseAndByKeys) {
    // The first page keeps the row's own six as they were; the next-page arrow and the page dots
    // tell that more entries are there.
    engine::Picture frame = Frame();
    EXPECT_EQ(content::GarageEntries::PageCount(), 2);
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

    // Mouse: the arrow turns the page, the last entry is drawn and a click presses it.
    ASSERT_TRUE(ClickObject("NextEntriesButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("DeveloperEntry"); }, 2.0));
    RunSeconds(0.3);
    frame = Frame();
    EXPECT_EQ(content::GarageEntries::Page(), 1);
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
    ASSERT_TRUE(ClickObject("PreviousEntriesButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("SinglePlayerButton"); }, 2.0));
    RunSeconds(0.3);
    EXPECT_TRUE(Near(TileColour(Frame(), "SinglePlayerButton"), kAccent));

    // Keys: Tab reaches the arrow, Space turns the page and leaves the selection on its first
    // entry; Tab goes on to the last, Space presses it.
    ASSERT_TRUE(TabTo("NextEntriesButton"));
    Press(KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return Shown("DeveloperEntry"); }, 2.0));
    EXPECT_EQ(engine::UIKeyNavigation::selected(), Live("ChatEntry"));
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
