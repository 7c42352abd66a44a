// A label of the game whose text changes every frame, as the HUD's counters and clocks do:
// once its glyphs and buffers are there, laying out each new text allocates nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/UILabel.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"
#include "ui/LabelTransforms.h"

namespace {

using LabelTextAllocationTest = EngineFixture;

TEST_F(LabelTextAllocationTest, ANewTextEachFrameLaysOutWithoutAllocatingOnceWarm) {
    auto font = engine::Font::Default();
    ASSERT_TRUE(font) << "bundled font missing: " << engine::Font::DefaultPath();
    InstallLabelTransforms();   // the game's text layout, as the game starts with
    uitest::Scene ui;
    engine::RenderSystem::SetEnabled(false);   // the layout is timed here, not the drawing
    struct Case {
        const char* name;
        engine::UILabel::Effect effect;
    } cases[] = {{"plain", engine::UILabel::Effect::None}, {"outlined", engine::UILabel::Effect::Outline}};
    for (const Case& c : cases) {
        auto* label = uitest::Scene::Child(ui.root, c.name, {0, 0, 0}, {20, 20, 1})->AddComponent<engine::UILabel>();
        label->SetTrueTypeFont(font);
        label->SetEffectStyle(c.effect);
        auto show = [&](int i) {
            label->SetText(std::to_string(i % 1000) + ":" + std::to_string(i % 60));
            RunFrames(1);
        };
        for (int i = 0; i < 1000; ++i) show(i);   // warm-up: every digit's glyph, the longest text

        const long long before = AllocationProbe::TotalAllocations();
        for (int i = 0; i < 300; ++i) show(i * 7);
        EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0) << c.name;
        EXPECT_FALSE(label->geometryVerts().empty()) << c.name;   // the text was laid out
    }
    engine::RenderSystem::SetEnabled(true);
}

} // namespace
