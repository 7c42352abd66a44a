/*
 * Checks how text is wrapped, measured, turned into quads and aligned for a true type font, using
 * a font whose glyph sizes are fixed so that results can be worked out by hand. At size 20 a
 * letter advances the pen by 10 px and a space by 5 px. The static functions report lengths in
 * line units, which are pixels divided by 20. The later tests run the same layout through a real
 * label, where the transform's scale supplies the font size, and check position snapping and the
 * change to a system font.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITrueTypeLayout.h"
#include "tests/ui/FixedGlyphs.h"
#include "tests/ui/LocalizeFixture.h"
#include "ui/SystemFont.h"
#include "ui/UITrueTypeFont.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::FontStyle;
using engine::SymbolStyle;
using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using T = UITrueTypeFont;

// Each test gets its own font of size 20. The fixture owns it, and the functions under test
// receive only the raw pointer.
class TrueTypeFont : public LocalizeFixture {
protected:
    void SetUp() override {
        LocalizeFixture::SetUp();
        font = FixedGlyphs::Font(20);
    }
    // Widths in pixels (20 px per line unit).
    std::string Wrap(const std::string& text, float px, int lines = 0, bool encoding = true) {
        // WrapText expects line units, so a width of 50 px is passed as 2.5. A line count of 0
        // sets no limit.
        return T::WrapText(font.get(), text, px / 20.0f, lines, encoding, SymbolStyle::None, FontStyle::Normal);
    }
    // The three arrays run in parallel with four entries for each quad, so glyph n starts at index
    // 4n.
    struct Printed {
        std::vector<Vector3> v;
        std::vector<Vector2> uv;
        std::vector<Color32> c;
    };
    // A width of 0 goes with left alignment, where nothing is shifted. The other alignments need
    // the real width in pixels.
    Printed Print(const std::string& text, TextAlignment a = TextAlignment::Left, int width = 0, bool encoding = true) {
        Printed p;
        T::Print(font.get(), text, p.v, p.uv, p.c, encoding, SymbolStyle::None, a, Color::white(), width, FontStyle::Normal);
        return p;
    }
    std::shared_ptr<engine::Font> font;
};

// A line may fill the width exactly: "ab cd" measures 10 + 10 + 5 + 10 + 10 = 45 px and stays
// whole at 45, but breaks at 40. A word too long for the line is cut where the next letter would
// overflow, so 35 px hold three letters. With encoding off, each character of a colour code takes
// its 10 px, and the same 40 px then hold only four characters.
TEST_F(TrueTypeFont, Wrapping) {
    struct Case {
        std::string text;
        float width;
        int lines;
        bool encoding;
        std::string expected;
    } cases[] = {
        {"ab\ncd", 0.8f, 0, true, "ab\ncd"},                 // below one pixel: unchanged
        {"", 100.0f, 0, true, ""},
        {"ab\ncd", 100.0f, 0, true, "ab\ncd"},
        {"ab\ncd", 100.0f, 1, true, "ab"},                   // one line: cut at the line feed
        {"abcdefghijkl", 50.0f, 1, true, "abcde"},           // ... or at the first overflow
        {"abcdefgh", 35.0f, 0, true, "abc\ndef\ngh"},        // a long word breaks inside
        {"abcdefgh", 35.0f, 2, true, "abc\ndef"},
        {"ab cd", 45.0f, 0, true, "ab cd"},
        {"ab cd", 40.0f, 0, true, "ab\ncd"},                 // the line-ending space becomes the line feed
        {"ab  cd", 40.0f, 0, true, "ab\ncd"},                // spaces leading a wrapped word are dropped
        {"ab cd ef", 55.0f, 0, true, "ab cd\nef"},
        {"[ff0000]ab[-]cd", 40.0f, 0, true, "[ff0000]ab[-]cd"},   // colour codes cost nothing
        {"[ff0000]ab[-]cd", 40.0f, 0, false, "[ff0\n000]\nab[-\n]cd"},
        {"a#b#", 20.0f, 0, true, "a#b#"},                    // a missing glyph wraps with no width
        {"a[b", 20.0f, 0, true, "a[\nb"},                    // a lone "[" is a character
        {"ab\ncd\nef", 100.0f, 2, true, "ab\ncd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wrap(c.text, c.width, c.lines, c.encoding), c.expected) << c.text << " at " << c.width;
    // A null font gives the text back unchanged. This call also uses the shorter overload without
    // encoding and symbol style.
    EXPECT_EQ(T::WrapText(nullptr, "ab", 1.0f, 0, FontStyle::Normal), "ab");
}

// EndLine changes the string in place. A closing space is overwritten by the line feed, except
// when it is the only character, and in the other cases the line feed is appended.
TEST_F(TrueTypeFont, EndLine) {
    struct Case {
        std::string in, out;
    } cases[] = {{"", "\n"}, {" ", " \n"}, {"ab ", "ab\n"}, {"ab", "ab\n"}};
    for (const auto& c : cases) {
        std::string b = c.in;
        T::EndLine(b);
        EXPECT_EQ(b, c.out) << "'" << c.in << "'";
    }
}

// The height counts a line for each line feed, even one at the very end, so "ab\n" is two lines
// high. Measuring differs from wrapping in two ways: a missing glyph takes the width of "?", and
// colour codes take room even with encoding on. "[-]" is 3 x 10 / 20 = 1.5 wide.
TEST_F(TrueTypeFont, MeasuresInLineUnits) {
    struct Case {
        std::string text;
        Vector2 size;
    } cases[] = {
        {"", {0.0f, 0.0f}},
        {"ab\n", {1.0f, 2.0f}},
        {"ab\ncde", {1.5f, 2.0f}},
        {"a b", {1.25f, 1.0f}},
        {"a#", {1.0f, 1.0f}},                  // "?" stands in for the missing glyph
        {"[-]", {1.5f, 1.0f}},                 // colour codes are measured as characters
        {"a\tb", {1.0f, 1.0f}},                // controls are skipped
    };
    for (const auto& c : cases) {
        Vector2 s = T::CalculatePrintedSize(font.get(), c.text, true, SymbolStyle::None, FontStyle::Normal);
        EXPECT_FLOAT_EQ(s.x, c.size.x) << c.text;
        EXPECT_FLOAT_EQ(s.y, c.size.y) << c.text;
    }
    // Without a font the size is zero and no glyph is touched.
    Vector2 none = T::CalculatePrintedSize(nullptr, "ab", true, SymbolStyle::None, FontStyle::Normal);
    EXPECT_EQ(none, Vector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(T::GetBaseLine(font.get(), FontStyle::Normal), 14.0f);   // -2 + 12 + (20 - 12) / 2
}

// Heights run downwards from the top of the line, so y is negative. The first vertex is the
// glyph's top right corner, the second lies 12 px lower and the third is on the left edge.
TEST_F(TrueTypeFont, PrintsQuads) {
    Printed p = Print("ab");
    ASSERT_EQ(p.v.size(), 8u);
    // First glyph: x from 1 to 9 px, top 10 px above the baseline at 14 px below the line top.
    EXPECT_FLOAT_EQ(p.v[0].x, 9.0f / 20.0f);
    EXPECT_FLOAT_EQ(p.v[0].y, -4.0f / 20.0f);
    EXPECT_FLOAT_EQ(p.v[1].y, -16.0f / 20.0f);
    EXPECT_FLOAT_EQ(p.v[2].x, 1.0f / 20.0f);
    EXPECT_FLOAT_EQ(p.v[4].x, 19.0f / 20.0f);           // the pen moved by the advance
    engine::CharacterInfo a;
    ASSERT_TRUE(font->GetCharacterInfo(U'a', a));
    // The top of the quad takes the rectangle's y and the bottom takes y plus height, so the
    // texture rectangle is read from its y edge downwards.
    EXPECT_EQ(p.uv[0], Vector2(a.uv.x + a.uv.width, a.uv.y));
    EXPECT_EQ(p.uv[2], Vector2(a.uv.x, a.uv.y + a.uv.height));

    Printed lines = Print("a\nb");
    ASSERT_EQ(lines.v.size(), 8u);
    EXPECT_FLOAT_EQ(lines.v[4].y - lines.v[0].y, -1.0f);   // one line down
    EXPECT_FLOAT_EQ(lines.v[4].x, lines.v[0].x);

    // A glyph the font lacks must print exactly as "?", in both position and texture coordinates.
    Printed missing = Print("#");
    Printed question = Print("?");
    EXPECT_EQ(missing.uv, question.uv);
    EXPECT_EQ(missing.v, question.v);
    EXPECT_TRUE(Print("").v.empty());
    EXPECT_EQ(Print(" a").v[2].x, 6.0f / 20.0f);          // a space only moves the pen
}

// Colours nest: a code pushes a colour and "[-]" takes it off again. The letters a, b, c and d
// make four quads, hence 16 vertices. The second "[-]" after c finds nothing left to take off.
TEST_F(TrueTypeFont, ColourCodesChangeColourAndMakeNoQuads) {
    Printed p = Print("[ff0000]a[-]b[00ff00]c[-][-]d");
    ASSERT_EQ(p.v.size(), 16u);
    EXPECT_EQ(p.c[0], Color32(255, 0, 0, 255));
    EXPECT_EQ(p.c[4], Color32(255, 255, 255, 255));
    EXPECT_EQ(p.c[8], Color32(0, 255, 0, 255));
    EXPECT_EQ(p.c[12], Color32(255, 255, 255, 255));     // a pop never drops the given colour
    // The left edge of b is one advance of 10 px plus its 1 px side gap, just as if the codes were
    // not there.
    EXPECT_FLOAT_EQ(p.v[6].x, 11.0f / 20.0f);            // no width for the codes
    Printed plain = Print("[-]", TextAlignment::Left, 0, false);
    EXPECT_EQ(plain.v.size(), 12u);
    // The six characters "a[ff00" each become a quad, which gives 24 vertices.
    Printed cut = Print("a[ff00");                        // a code running past the end is text
    EXPECT_EQ(cut.v.size(), 24u);
}

// Each line is shifted by its own free space. Vertices 0 to 11 belong to the 30 px line, which
// moves by (100 - 30) / 2 = 35 when centred and by 70 to the right. Vertices 12 to 31 belong to
// the 50 px line, which moves by 25 and 50.
TEST_F(TrueTypeFont, Alignment) {
    // Lines of 30 and 50 px in 100 px.
    Printed left = Print("abc\nabcde");
    Printed centre = Print("abc\nabcde", TextAlignment::Center, 100);
    Printed right = Print("abc\nabcde", TextAlignment::Right, 100);
    ASSERT_EQ(centre.v.size(), 32u);
    EXPECT_FLOAT_EQ(centre.v[0].x - left.v[0].x, 35.0f / 20.0f);
    EXPECT_FLOAT_EQ(centre.v[11].x - left.v[11].x, 35.0f / 20.0f);
    EXPECT_FLOAT_EQ(centre.v[12].x - left.v[12].x, 25.0f / 20.0f);
    EXPECT_FLOAT_EQ(centre.v[31].x - left.v[31].x, 25.0f / 20.0f);
    EXPECT_FLOAT_EQ(right.v[0].x - left.v[0].x, 70.0f / 20.0f);
    EXPECT_FLOAT_EQ(right.v[31].x - left.v[31].x, 50.0f / 20.0f);

    std::vector<Vector3> v{{0, 0, 0}, {1, 0, 0}};
    // The third argument is the first vertex to move, so v[0] stays put and only the line being
    // finished is shifted.
    T::Align(font.get(), v, 1, TextAlignment::Center, 31, 100);   // 34.5 rounds to even
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[1].x, 1.0f + 34.0f / 20.0f);
    // Free space is 100 - 150 = -50 px here, and a line wider than its box keeps its place.
    T::Align(font.get(), v, 0, TextAlignment::Right, 150, 100);   // never to the left
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
}

TEST_F(TrueTypeFont, LabelLaysOutThroughTheGameLayout) {
    auto* go = engine::GameObject::Create("Label");
    go->transform()->SetLocalScale({20, 20, 1});
    auto* label = go->AddComponent<engine::UILabel>();
    auto lazy = std::make_shared<engine::Font>(std::make_shared<FixedGlyphs>(), 20);   // nothing rendered yet
    label->SetTrueTypeFont(lazy);
    label->SetText("ab cd");
    // The scale of 20 turns this line width of 40 px into 2 line units, too narrow for the 45 px
    // text, so the break replaces the space.
    label->SetLineWidth(40);
    EXPECT_EQ(label->processedText(), "ab\ncd");
    EXPECT_FLOAT_EQ(label->relativeSize().y, 2.0f);
    // The space is masked like a letter, which gives five stars, and they stay on one line
    // although the line width is still set.
    label->SetPassword(true);
    EXPECT_EQ(label->processedText(), "*****");
    label->MakePixelPerfect();
    EXPECT_EQ(go->transform()->localScale(), Vector3(20, 20, 1));

    // A null font leaves nothing to scale by and is reported in the log.
    T::MakePixelPerfect(nullptr, *label);
    EXPECT_TRUE(debugLog.Has("Fix this"));
}

// Snapping puts the glyph edges on whole pixels. For the 10 px wide label x goes from 3.4 to 3, y
// goes up from 2.2 to 3 and z is rounded from 0.6 to 1. An odd width of 25 px has its centre on a
// half pixel, so x becomes 3.5. The label's scale must equal the font size for any of this to
// happen.
TEST_F(TrueTypeFont, PositionSnapping) {
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::UILabel>();
    label->SetTrueTypeFont(font);
    label->SetText("a");   // 10 px wide, 20 high: even sizes
    go->transform()->SetLocalScale({20, 20, 1});
    go->transform()->SetLocalPosition({3.4f, 2.2f, 0.6f});
    T::MakePositionPerfect(font.get(), *label);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 3, 1));
    label->SetText("a b");   // 25 px wide: half a pixel for a centred pivot
    go->transform()->SetLocalPosition({3.4f, 2.2f, 0.0f});
    T::MakePositionPerfect(font.get(), *label);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3.5f, 3, 0));
    go->transform()->SetLocalScale({30, 30, 1});             // not the font size: left alone
    go->transform()->SetLocalPosition({3.4f, 2.2f, 0.0f});
    T::MakePositionPerfect(font.get(), *label);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3.4f, 2.2f, 0.0f));
}

TEST_F(TrueTypeFont, SystemFontGivesTheLabelItsMaterial) {
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::UILabel>();
    // The label starts with a true type font so that the check below shows ApplyTo taking it away.
    label->SetTrueTypeFont(font);
    SystemFont system;
    ASSERT_TRUE(system.material);
    system.ApplyTo(*label);
    EXPECT_EQ(label->trueTypeFont(), nullptr);
    EXPECT_EQ(label->font(), nullptr);
}

} // namespace
