/*
 * Checks how labels and the two kinds of font measure, wrap, colour and draw text. Some tests call
 * the TrueType layout or the bitmap font directly; others go through a UILabel, which processes
 * its text first and builds vertices when a frame runs. The layout works in line units, where one
 * line is 1 high, so the fixture's font size of 20 converts between units and pixels. Expected
 * widths are measured with the same font, so wrapping tests do not depend on its exact glyph
 * sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Transform.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITrueTypeLayout.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"

using namespace engine;

namespace {

class UiLabelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The test cannot go on without the font, so SetUp asserts before using it.
        font = Font::Default();
        ASSERT_TRUE(font) << "bundled font missing: " << Font::DefaultPath();
        font->SetFontSize(20);
    }
    void TearDown() override {
        // The transform is static and one test installs a lambda that refers to its own local
        // variables, so it must be removed before another label is processed.
        UILabel::SetArabicTransform(nullptr);
        EngineFixture::TearDown();
    }
    // Pixels at the font's size (the layout reports line units).
    float Width(const std::string& s) {
        return UILabel::trueTypeLayout().CalculatePrintedSize(*font, s, true, SymbolStyle::None, FontStyle::Normal).x * 20.0f;
    }
    UILabel* MakeLabel(const std::string& text) {
        // Replacing the scene destroys the one before, so a label from an earlier call must not be
        // used after a second one.
        ui = std::make_unique<uitest::Scene>();
        // The scale of 20 matches the font size, so a unit of label geometry is 20 pixels.
        auto* go = uitest::Scene::Child(ui->root, "Label", {0, 0, 0}, {20, 20, 1});
        auto* l = go->AddComponent<UILabel>();
        l->SetTrueTypeFont(font);
        l->SetText(text);
        return l;
    }
    std::shared_ptr<Font> font;
    std::unique_ptr<uitest::Scene> ui;
};

TEST_F(UiLabelTest, BundledFontHasTheArabicPresentationForms) {
    for (char32_t cp : {U'\uFDF2', U'\uFB50', U'\uFBAE', U'\uFBB1', U'\uFEFB', U'A'}) EXPECT_TRUE(font->HasCharacter(cp)) << std::hex << static_cast<unsigned>(cp);
}

TEST_F(UiLabelTest, WidthZeroReturnsTheTextUnchanged) {
    const std::string text = "a very long line that would wrap\nsecond  line";
    // A width of 0 means no limit: the existing newline and the double space stay as they are.
    EXPECT_EQ(UILabel::trueTypeLayout().WrapText(*font, text, 0.0f, 0, true, SymbolStyle::None, FontStyle::Normal), text);
    UILabel* label = MakeLabel(text);
    EXPECT_EQ(label->processedText(), text);
}

TEST_F(UiLabelTest, WrapsAtWordsAndBreaksWordsLongerThanTheLine) {
    auto& layout = UILabel::trueTypeLayout();
    // The half pixel of slack keeps rounding from pushing a line that fits exactly over the limit.
    const float fit = (Width("Hello world") + 0.5f) / 20.0f;   // line units: one line is 20 px
    EXPECT_EQ(layout.WrapText(*font, "Hello world again and again", fit, 0, true, SymbolStyle::None, FontStyle::Normal),
              "Hello world\nagain and\nagain");
    // Limited to two lines the rest is cut.
    EXPECT_EQ(layout.WrapText(*font, "Hello world again and again", fit, 2, true, SymbolStyle::None, FontStyle::Normal),
              "Hello world\nagain and");
    // A word wider than the line is broken where it overflows.
    const float narrow = (Width("abcd") + 0.5f) / 20.0f;
    // There is no space to break at, so the word is split before e, the first letter that no
    // longer fits.
    EXPECT_EQ(layout.WrapText(*font, "abcdefgh", narrow, 0, true, SymbolStyle::None, FontStyle::Normal), "abcd\nefgh");
    // Colour codes take no width while wrapping and stay in the text.
    EXPECT_EQ(layout.WrapText(*font, "[ff0000]Hello[-] world again", fit, 0, true, SymbolStyle::None, FontStyle::Normal),
              "[ff0000]Hello[-] world\nagain");
}

TEST_F(UiLabelTest, ColourCodesColourWhatFollowsAndAreNotPrinted) {
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Color32> c;
    UILabel::trueTypeLayout().Print(*font, "ab[ff0000]cd[-]e", v, uv, c, true, SymbolStyle::None, TextAlignment::Left,
                                    Color::white(), 0, FontStyle::Normal);
    // Each glyph adds four vertices; the ten characters of the first code and the three of the
    // second add none.
    ASSERT_EQ(v.size(), 5u * 4u);
    const Color32 white(255, 255, 255, 255), red(255, 0, 0, 255);
    const Color32 expected[5] = {white, white, red, red, white};
    // Looks at the first vertex of each glyph; after the closing code the colour goes back to
    // white.
    for (int g = 0; g < 5; ++g) EXPECT_EQ(c[g * 4], expected[g]) << "glyph " << g;
    // Without encoding the code is printed as text.
    v.clear(); uv.clear(); c.clear();
    UILabel::trueTypeLayout().Print(*font, "a[-]", v, uv, c, false, SymbolStyle::None, TextAlignment::Left,
                                    Color::white(), 0, FontStyle::Normal);
    // Four characters are printed now, a and the three of the code, which gives 16 vertices.
    EXPECT_EQ(v.size(), 4u * 4u);
}

TEST_F(UiLabelTest, LabelReportsItsPrintedSizeAndWrapsToItsLineWidth) {
    UILabel* label = MakeLabel("Hello world again");
    // The cast drops the fraction, so a pixel is added first: 95.4 becomes 96 and still holds the
    // text.
    label->SetLineWidth(static_cast<int>(Width("Hello world") + 1.0f));
    label->SetPivot(UIWidget::Pivot::TopLeft);
    EXPECT_EQ(label->processedText(), "Hello world\nagain");
    EXPECT_EQ(label->lineCount(), 2);
    Vector2 size = label->printedSize();
    // The label reports pixels: two lines of 20.
    EXPECT_FLOAT_EQ(size.y, 40.0f);
    EXPECT_GE(size.x, Width("Hello world") - 0.01f);
    RunFrames(1);
    // The geometry spans the printed size below the top-left pivot.
    float minY = 0, maxX = 0;
    // Vertices are in line units and y falls from the top. Going below -1 shows that there is a
    // second line, and -2 is the bottom of two lines.
    for (auto& p : label->geometryVerts()) { minY = std::min(minY, p.y); maxX = std::max(maxX, p.x); }
    EXPECT_GT(minY, -2.0f - 0.01f);
    EXPECT_LT(minY, -1.0f);
    EXPECT_LE(maxX, label->relativeSize().x + 0.01f);
}

TEST_F(UiLabelTest, EscapedNewlineAndPasswordMasking) {
    // The text holds a backslash and an n as two characters, which the label turns into one
    // newline.
    UILabel* label = MakeLabel("one\\ntwo");
    EXPECT_EQ(label->processedText(), "one\ntwo");
    label->SetText("secret");
    label->SetPassword(true);
    EXPECT_EQ(label->processedText(), "******");
    label->SetShowLastPasswordChar(true);
    // The last character alone is shown; the other five stay masked.
    EXPECT_EQ(label->processedText(), "*****t");
}

TEST_F(UiLabelTest, ArabicLabelRunsThroughTheTransformBeforeLayout) {
    // Counts the calls, to show both that the transform is left out while the flag is off and that
    // it runs once afterwards.
    int calls = 0;
    std::string seen;
    // Stands in for the shaper: returns presentation forms.
    UILabel::SetArabicTransform([&](const std::string& in) {
        ++calls;
        seen = in;
        return UIText::Encode(U"\uFEB3\uFEFC\uFEE1");
    });
    UILabel* label = MakeLabel(UIText::Encode(U"\u0633\u0644\u0627\u0645\\n"));
    EXPECT_EQ(label->processedText(), UIText::Encode(U"\u0633\u0644\u0627\u0645\n"));   // flag off: only the escape is replaced
    EXPECT_EQ(calls, 0);
    label->SetFixArabic(true);
    EXPECT_EQ(label->processedText(), UIText::Encode(U"\uFEB3\uFEFC\uFEE1"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, UIText::Encode(U"\u0633\u0644\u0627\u0645\n"));   // the escape was replaced first
    RunFrames(1);
    // Four letters give three forms because lam and alef join into one ligature, so 3 * 4 vertices
    // are expected.
    EXPECT_EQ(label->geometryVerts().size(), 3u * 4u);   // every shaped form has a glyph
}

TEST_F(UiLabelTest, BitmapFontMeasuresAndWrapsInLineUnits) {
    auto f = UIFont::BuiltIn();
    EXPECT_EQ(f->size(), 12);
    Vector2 s = f->CalculatePrintedSize("abc\nde", true);
    // Three characters of 8 pixels make 24, divided by the font's size of 12. The height is simply
    // the two lines.
    EXPECT_FLOAT_EQ(s.x, 24.0f / 12.0f);
    EXPECT_FLOAT_EQ(s.y, 2.0f);
    // The limit is five characters of 8 pixels, just enough for the first two words and the space
    // between them.
    EXPECT_EQ(f->WrapText("aa bb cc", 5.0f * 8.0f / 12.0f, 0), "aa bb\ncc");
    EXPECT_EQ(f->WrapText("aa bb cc", 0.0f, 0), "aa bb cc");
}

TEST_F(UiLabelTest, ShadowAndOutlineDrawCopiesUnderTheText) {
    UILabel* label = MakeLabel("ab");
    RunFrames(1);
    const std::size_t plain = label->geometryVerts().size();
    label->SetEffectStyle(UILabel::Effect::Shadow);
    RunFrames(1);
    EXPECT_EQ(label->geometryVerts().size(), plain * 2);
    // Copies come before the text in the vertex order, so the text is drawn over them: the first
    // colour is the shadow's black, the last the text's white.
    EXPECT_EQ(label->geometryColors().front(), Color32(0, 0, 0, 255));
    EXPECT_EQ(label->geometryColors().back(), Color32(255, 255, 255, 255));
    label->SetEffectStyle(UILabel::Effect::Outline);
    RunFrames(1);
    // An outline takes four copies plus the text itself, so 8 vertices become 40.
    EXPECT_EQ(label->geometryVerts().size(), plain * 5);
}

} // namespace
