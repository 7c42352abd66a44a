/*
 * Tests panels that slide in from and out to the screen edges, and a text strip that shows, hides
 * and times out. The panel tests build an inactive panel, run a frame, call SetVisible and step
 * time, reading anchored positions and the tweens on the parts. The strip tests have their own
 * fixture and drive the strip with text and taps. Expected offsets follow the screen size, 800 by
 * 600 unless a test sets another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/ActiveText.h"
#include "inhouse/AnimatedPanelHUD.h"
#include "inhouse/InhouseTweens.h"
#include "inhouse/MetroPanelHUD.h"
#include "support/CanvasFixture.h"

using namespace engine;
using namespace QVStandardExt::HUD;

namespace {

class InhouseSlidingPanelTest : public CanvasFixture {
protected:
    // Builds a panel whose parts all sit at the origin, the place they must return to once shown.
    // The side and the parts are set before the host is switched off, so the panel is complete and
    // hidden when a test first calls SetVisible(true).
    AnimatedPanelHUD* Panel(AnimatedPanelHUD::EntryPosition side, int parts = 3) {
        auto* host = AddStretched("Panel", 0.0f);
        host->gameObject()->AddComponent<CanvasGroup>();
        auto* panel = host->gameObject()->AddComponent<AnimatedPanelHUD>();
        panel->entryPosition = side;
        for (int i = 0; i < parts; ++i)
            panel->children.emplace_back(AddRect("Part" + std::to_string(i), {50, 50}, {}, host->gameObject()));
        host->gameObject()->SetActive(false);
        return panel;
    }
    static Vector2 PosOf(AnimatedPanelHUD* p, int i) { return p->children[static_cast<std::size_t>(i)]->anchoredPosition; }
    // Compares each axis on its own, so being off by 0.5 in both x and y still passes.
    static bool Near(Vector2 a, Vector2 b, float tol = 0.5f) { return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol; }
};

TEST_F(InhouseSlidingPanelTest, PartsEnterFromTheScreenSideAndLeaveToTheRotatedOne) {
    MakeScreen(1920, 1080);
    auto* panel = Panel(AnimatedPanelHUD::EntryPosition::Left);
    RunFrames(1);
    panel->SetVisible(true);
    // Entering from the left of a 1920 wide screen means waiting at x = -1920. The last part is
    // read because the parts start one after another.
    EXPECT_TRUE(Near(PosOf(panel, 2), {-1920, 0}));
    RunSeconds(0.5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(PosOf(panel, i), {0, 0}));

    // The way out follows the current screen, not the one the panel was shown on: at 1080 wide it
    // becomes -1080.
    Screen::SetSize(1080, 1920);
    RunFrames(2);
    EXPECT_EQ(panel->outPostion(), Vector2(-1080, 0));
    panel->SetVisible(false);
    RunSeconds(0.5);
    EXPECT_TRUE(Near(PosOf(panel, 0), {-1080, 0}));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(InhouseSlidingPanelTest, FirstShowStaggersThePartsAndRaisesAfterShowLater) {
    auto* panel = Panel(AnimatedPanelHUD::EntryPosition::Up);
    // Steps of 1 ms are fine enough to measure pauses of 20 ms; the tolerances below allow one or
    // two such steps.
    RunFrames(1, 0.001);
    std::vector<double> starts(3, -1.0);
    double before = -1.0, after = -1.0;
    auto t1 = panel->BeforeShow.Subscribe([&] { before = Time::realtimeSinceStartupAsDouble(); });
    auto t2 = panel->AfterShow.Subscribe([&] { after = Time::realtimeSinceStartupAsDouble(); });
    // Records the moment a part first carries a tween. A time once set is no longer negative, so
    // later calls leave it alone. It also runs straight after SetVisible, so that a part started
    // inside that call is not dated a frame late.
    auto note = [&] {
        for (int i = 0; i < 3; ++i)
            if (starts[i] < 0 && panel->children[i]->GetComponent<QVStandardExt::TweenAnchoredPosition>())
                starts[i] = Time::realtimeSinceStartupAsDouble();
    };
    panel->SetVisible(true);
    note();
    // The limit of 400 steps is 0.4 s, well above the expected 0.02 + 0.02 + 0.02 + 0.16 = 0.22 s,
    // so a missing AfterShow ends in a failed assertion and not an endless loop.
    for (int f = 0; f < 400 && after < 0; ++f) {
        RunFrames(1, 0.001);
        note();
    }
    ASSERT_GE(after, 0.0);
    EXPECT_DOUBLE_EQ(before, starts[0]);
    // The first frame of a first show measures no time; float steps may cost one more frame.
    EXPECT_NEAR(starts[1] - starts[0], 0.02, 0.0021);
    EXPECT_NEAR(starts[2] - starts[1], 0.02, 0.0011);
    // The last part's own 0.02 s pause, then 0.16 s.
    EXPECT_NEAR(after - starts[2], 0.02 + 0.16, 0.0021);
}

TEST_F(InhouseSlidingPanelTest, HidingMidShowSendsStartedPartsBackAndOthersOutFromWhereTheyAre) {
    auto* panel = Panel(AnimatedPanelHUD::EntryPosition::Right, 4);
    RunFrames(1);
    panel->SetVisible(true);
    RunSeconds(0.03);   // parts 0 and 1 have started
    // With 0.02 s between parts, part 2 cannot start before 0.04 s, so at 0.03 s part 3 still
    // waits one screen width to the right.
    const Vector2 waiting = PosOf(panel, 3);
    EXPECT_TRUE(Near(waiting, {800, 0}));
    EXPECT_LT(PosOf(panel, 0).x, 800.0f);
    panel->SetVisible(false);
    RunSeconds(0.5);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(PosOf(panel, i), {800, 0}));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(InhouseSlidingPanelTest, ShowingAgainMeasuresTheTimeSinceTheLastActiveFrame) {
    auto* panel = Panel(AnimatedPanelHUD::EntryPosition::Down);
    RunFrames(1);
    panel->SetVisible(true);
    RunSeconds(0.5);
    panel->SetVisible(false);
    RunSeconds(0.5);
    ASSERT_FALSE(panel->gameObject()->activeSelf());
    RunSeconds(2.0);
    panel->SetVisible(true);
    // SetVisible alone has not yet given part 1 a new target: its tween is still the one from
    // hiding, which leads to y = -600.
    EXPECT_EQ(panel->children[1]->GetComponent<QVStandardExt::TweenAnchoredPosition>()->to, Vector2(0, -600));
    RunFrames(1);
    // This one frame counts the more than 2 s since the panel was last active. That is far beyond
    // the 0.02 s pause, so alpha is full and part 1 already heads for the origin.
    EXPECT_FLOAT_EQ(panel->Alpha(), 1.0f);
    EXPECT_EQ(panel->children[1]->GetComponent<QVStandardExt::TweenAnchoredPosition>()->to, Vector2(0, 0));
}

TEST_F(InhouseSlidingPanelTest, MetroPanelWithReverseExitEntersAndLeavesByTheLeftEdge) {
    auto* rt = AddStretched("Metro", 0.0f);
    auto* metro = rt->gameObject()->AddComponent<MetroPanelHUD>();
    metro->reverseExit = true;
    rt->gameObject()->SetActive(false);
    RunFrames(1);
    // The panel is put at the edge within this call, so x = -800 can be read before a frame runs.
    // With reverseExit, x goes from -800 to 0 and later back to -800.
    metro->SetVisible(true);
    EXPECT_EQ(rt->anchoredPosition, Vector2(-800, 0));
    RunSeconds(0.3);
    EXPECT_TRUE(Near(rt->anchoredPosition, {0, 0}));
    metro->SetVisible(false);
    RunSeconds(0.1);
    EXPECT_LT(rt->anchoredPosition.x, -100.0f);
    RunSeconds(0.2);
    EXPECT_TRUE(Near(rt->anchoredPosition, {-800, 0}));
    EXPECT_FALSE(rt->gameObject()->activeSelf());
}

bool AtOrigin(Vector2 a) { return std::abs(a.x) < 0.5f && std::abs(a.y) < 0.5f; }

class InhouseActiveTextTest : public CanvasFixture {
protected:
    // The group and the label are added before ActiveText, and both references are set before the
    // frame in which the component first runs.
    void SetUp() override {
        CanvasFixture::SetUp();
        strip = AddRect("Strip", {300, 100});
        strip->gameObject()->AddComponent<CanvasGroup>();
        label = strip->gameObject()->AddComponent<CanvasText>();
        arrow = AddRect("Arrow", {20, 20}, {}, strip->gameObject());
        active = strip->gameObject()->AddComponent<ActiveText>();
        active->text = Ref<CanvasText>(label);
        active->arrowTrans = Ref<RectTransform>(arrow);
        RunFrames(1);
    }
    float Alpha() const { return strip->GetComponent<CanvasGroup>()->alpha; }
    // The size of the turn away from no rotation, 0 to 180 degrees; it does not tell the
    // direction.
    float ArrowAngle() const { return Quaternion::Angle(Quaternion::identity(), arrow->transform()->localRotation()); }

    RectTransform* strip = nullptr;
    RectTransform* arrow = nullptr;
    CanvasText* label = nullptr;
    ActiveText* active = nullptr;
};

TEST_F(InhouseActiveTextTest, NewTextShowsAndTapsToggleWithTheArrow) {
    // New text takes effect within the call: full alpha and a start 60 units off in y, from where
    // the strip slides to the origin.
    active->SetTextStr("Hello");
    EXPECT_TRUE(active->Visible());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(strip->anchoredPosition, Vector2(0, 60));
    RunSeconds(0.3);
    EXPECT_TRUE(AtOrigin(strip->anchoredPosition));
    EXPECT_NEAR(ArrowAngle(), 180.0f, 0.5f);

    // This point lies on the strip in both states. Shown, the strip covers y 250 to 350; hidden,
    // 60 higher, it covers 310 to 410. It also misses the arrow, which covers 290 to 310 while
    // shown.
    Tap(400, 330);
    RunSeconds(0.3);
    EXPECT_FALSE(active->Visible());
    EXPECT_EQ(strip->anchoredPosition, Vector2(0, 60));
    EXPECT_NEAR(ArrowAngle(), 0.0f, 0.5f);
    // The object stays active while hidden, otherwise the next tap could not bring the strip back.
    EXPECT_TRUE(strip->gameObject()->activeSelf());
    Tap(400, 330);
    EXPECT_TRUE(active->Visible());
}

TEST_F(InhouseActiveTextTest, HidesAfterItsDurationAndTheSameTextDoesNotRestartIt) {
    active->visibleDuration = 2.0f;
    active->SetTextStr("Note");
    RunSeconds(1.5);
    // Sent again at 1.5 s, the same text leaves the 2 s running, so the strip is hidden at 2.1 s.
    // A restart would have kept it until 3.5 s.
    active->SetTextStr("Note");
    RunSeconds(0.6);
    EXPECT_FALSE(active->Visible());
    active->SetTextStr("");
    EXPECT_TRUE(active->Visible());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

} // namespace
