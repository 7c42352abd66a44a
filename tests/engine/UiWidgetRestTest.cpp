// Widgets with nothing to do are left out of the frame's updates; whatever would have made a
// widget refill or find its panel again still reaches it, on the same frame as before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Font.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"

using namespace engine;

namespace {

// A picture that counts its fills and may run something from inside one.
class FillCounter : public UITexture {
public:
    int fills = 0;
    std::function<void()> duringFill;
    void OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) override {
        ++fills;
        UITexture::OnFill(verts, uvs, cols);
        if (duringFill) {
            // The callback is moved out and the member cleared before the call. It therefore runs
            // once, and it may trigger another fill or set a new duringFill without replacing the
            // function being run. The explicit nullptr is needed because a moved-from
            // std::function has no defined content.
            auto run = std::move(duringFill);
            duringFill = nullptr;
            run();
        }
    }
};

class UiWidgetRestTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ui = std::make_unique<uitest::Scene>();
    }
    // The 10 x 10 scale is the starting value that the scale changes in the tests below are
    // measured against.
    FillCounter* Add(GameObject* parent, const std::string& name) {
        return uitest::Scene::Child(parent, name, {0, 0, 0}, {10, 10, 1})->AddComponent<FillCounter>();
    }
    std::unique_ptr<uitest::Scene> ui;
};

TEST_F(UiWidgetRestTest, EveryChangeStillRefillsARestingWidgetOnTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(FillCounter*)> change;
        int fills;   // refills the next frame brings
    };
    // The two cases that set an equal value expect no refill: writing what is already there must
    // not wake a resting widget.
    const std::vector<Case> cases = {
        {"marked as changed", [](FillCounter* w) { w->MarkAsChanged(); }, 1},
        {"new colour", [](FillCounter* w) { w->SetColor(Color::red()); }, 1},
        {"same colour", [](FillCounter* w) { w->SetColor(w->color()); }, 0},
        {"new alpha factor", [](FillCounter* w) { w->SetAlphaFactor(0.5f); }, 1},
        {"new pivot", [](FillCounter* w) { w->SetPivot(UIWidget::Pivot::TopLeft); }, 1},
        {"new scale", [](FillCounter* w) { w->transform()->SetLocalScale({20, 10, 1}); }, 1},
        {"same scale set again", [](FillCounter* w) { w->transform()->SetLocalScale(w->transform()->localScale()); }, 0},
        {"new uv rectangle", [](FillCounter* w) { w->SetUVRect(Rect(0, 0, 0.5f, 0.5f)); }, 1},
        {"switched off and on", [](FillCounter* w) { w->gameObject()->SetActive(false); w->gameObject()->SetActive(true); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own widget and destroys it at the end, so the fill counts start from
        // zero and no case affects the next.
        FillCounter* w = Add(ui->root, c.what);
        // The first frame fills the widget and the others let it come to rest. A count of exactly
        // 1 proves that it was resting before the change is made.
        RunFrames(3);
        ASSERT_EQ(w->fills, 1);
        c.change(w);
        RunFrames(1);
        EXPECT_EQ(w->fills, 1 + c.fills);
        // Two further frames show that a change brings one refill and does not leave the widget
        // filling every frame.
        RunFrames(2);
        EXPECT_EQ(w->fills, 1 + c.fills);
        DestroyImmediate(w->gameObject());
    }
}

TEST_F(UiWidgetRestTest, AChangeMadeDuringAnUpdateReachesLaterWidgetsThatFrameAndEarlierOnesTheNext) {
    // Creation order is the update order that this test depends on.
    FillCounter* early = Add(ui->root, "early");
    FillCounter* middle = Add(ui->root, "middle");
    FillCounter* late = Add(ui->root, "late");
    RunFrames(3);
    middle->MarkAsChanged();
    // This runs inside middle's own fill, while the frame is still going through the widgets:
    // early has had its turn and late has not.
    middle->duringFill = [&] {
        early->MarkAsChanged();
        late->transform()->SetLocalScale({30, 10, 1});
    };
    RunFrames(1);
    EXPECT_EQ(middle->fills, 2);
    EXPECT_EQ(late->fills, 2);    // after middle in the order: refilled the same frame
    EXPECT_EQ(early->fills, 1);   // before it: the next frame, as the registry walk did
    RunFrames(1);
    EXPECT_EQ(early->fills, 2);
    // The scale change was dealt with in the frame before, so late is not filled a second time.
    EXPECT_EQ(late->fills, 2);
}

TEST_F(UiWidgetRestTest, ARestingWidgetFollowsItsPanelWhenMovedOrWhenThePanelGoes) {
    GameObject* box = uitest::Scene::Child(ui->root, "Box", {0, 0, 0}, {1, 1, 1});
    auto* inner = box->AddComponent<UIPanel>();
    inner->SetAlpha(0.5f);
    FillCounter* w = Add(box, "w");
    RunFrames(3);
    // The final alpha is the widget's own 1 times its panel's 0.5.
    EXPECT_FLOAT_EQ(w->finalAlpha(), 0.5f);

    w->transform()->SetParent(ui->root->transform(), false);
    RunFrames(1);
    EXPECT_FLOAT_EQ(w->finalAlpha(), 1.0f);   // the root's panel now

    w->transform()->SetParent(box->transform(), false);
    RunFrames(2);
    ASSERT_FLOAT_EQ(w->finalAlpha(), 0.5f);
    // A value of its own tells the outcomes apart: 0.5 would mean the old panel was still in use,
    // and 0.125 that both were multiplied. Just the panel component is destroyed below; the box
    // and its widget stay.
    ui->panel->SetAlpha(0.25f);
    DestroyImmediate(inner);
    RunFrames(1);
    EXPECT_FLOAT_EQ(w->finalAlpha(), 0.25f);   // the panel above took over
}

TEST_F(UiWidgetRestTest, ARestingLabelRefillsWhenItsFontAtlasGrows) {
    auto font = Font::Load(Font::DefaultPath(), 16);
    ASSERT_TRUE(font) << "bundled font missing: " << Font::DefaultPath();
    auto* label = uitest::Scene::Child(ui->root, "Label", {0, 0, 0}, {16, 16, 1})->AddComponent<UILabel>();
    label->SetTrueTypeFont(font);
    label->SetText("Rest");
    RunFrames(3);
    // A copy, not a reference, because the label's own list changes when it refills.
    const std::vector<Vector2> before = label->geometryUVs();
    ASSERT_FALSE(before.empty());
    const int generation = font->atlasGeneration();
    std::string many;
    // These are the 94 visible ASCII characters. Requested at size 64, they need far more room
    // than the few glyphs of a 16 pixel label.
    for (char c = '!'; c <= '~'; ++c) many += c;
    font->RequestCharactersInTexture(many, 64);
    // If the atlas had kept its size, the old coordinates would still be right and the checks
    // below would prove nothing.
    ASSERT_NE(font->atlasGeneration(), generation) << "the atlas should have grown";
    RunFrames(1);
    // Same glyphs in a larger atlas: the texture coordinates shrink.
    EXPECT_NE(label->geometryUVs(), before);
    // A label first filled after the growth supplies the right coordinates, so the resting label
    // is shown to be correct and not merely different.
    auto* fresh = uitest::Scene::Child(ui->root, "Fresh", {0, 0, 0}, {16, 16, 1})->AddComponent<UILabel>();
    fresh->SetTrueTypeFont(font);
    fresh->SetText("Rest");
    RunFrames(1);
    EXPECT_EQ(label->geometryUVs(), fresh->geometryUVs());
}

TEST_F(UiWidgetRestTest, FramesOfRestingWidgetsAndAScaleChangingOneAllocateNothing) {
    std::vector<FillCounter*> widgets;
    for (int i = 0; i < 40; ++i) widgets.push_back(Add(ui->root, "w" + std::to_string(i)));
    // Lets the first fills and the buffer growth they cause finish before the measured steps.
    RunFrames(30);
    int frame = 0;
    auto step = [&] {
        ++frame;
        // The remainder runs through 0 to 6, so the width goes from 10 to 16 and differs from the
        // step before each time: every step is a real scale change.
        widgets[20]->transform()->SetLocalScale({10.0f + static_cast<float>(frame % 7), 10, 1});
        widgets[5]->MarkAsChanged();
        RunFrames(1);
    };
    // Ten steps cover the whole cycle of 7 widths, so buffers that grow on first use have done so
    // before counting begins.
    for (int i = 0; i < 10; ++i) step();
    const long long before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < 300; ++i) step();
    // The difference covers all 300 steps, so a single allocation in any one of them fails the
    // test.
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    // Still just the first fill: the changes to widgets 5 and 20 did not wake a neighbour under
    // the same panel.
    EXPECT_EQ(widgets[0]->fills, 1);
}

} // namespace
