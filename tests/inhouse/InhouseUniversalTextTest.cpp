/*
 * Checks a text component that shapes Arabic, reorders Hindi vowel signs, changes letter case and
 * shifts its mesh onto whole pixels. Expected values are rarely written out: the tests compare the
 * mesh or the cached string with what the shaper, a plain text or a bare generator gives for the
 * same input. The fixture fills the language table with English current before a text is made, and
 * the fake font's fixed advances let line breaks be worked out by hand. The Hindi and letter case
 * tables call static functions and need no canvas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/QVStandardExtUtiles.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasMesh.h"
#include "inhouse/TextCase.h"
#include "inhouse/UniversalText.h"
#include "InhouseUiFixture.h"

using namespace engine;
using QVStandardExt::UTILES;
using QVStandardExt::Arabize::TextCase;
using QVStandardExt::Arabize::UniversalText;

namespace {

// Three-letter Arabic words without ligatures: 30 pixels each once shaped.
const std::string kKataba = "\u0643\u062a\u0628", kDars = "\u062f\u0631\u0633", kQalam = "\u0642\u0644\u0645",
                  kBayt = "\u0628\u064a\u062a";

class InhouseUniversalTextTest : public InhouseUiFixture {
protected:
    void SetUp() override {
        InhouseUiFixture::SetUp();
        DrawEveryFrame();
        // Comes after the base SetUp, which resets the localization; filled earlier, the table
        // would be lost again.
        Table();
    }
    UniversalText* Universal(const std::string& text, Vector2 size = {400, 100}) {
        auto* rt = AddRect("Universal", size);
        auto* t = rt->gameObject()->AddComponent<UniversalText>();
        t->font = font;
        t->fontSize = 20;
        t->text = text;
        return t;
    }
    // Keeps positions only, so two meshes compare equal on geometry even when colours or texture
    // coordinates differ.
    static std::vector<Vector3> Positions(const CanvasMesh& mesh) {
        std::vector<Vector3> out;
        for (const UIVertex& v : mesh.verts()) out.push_back(v.position);
        return out;
    }
    // The plain text's mesh of s in the same rect.
    std::vector<Vector3> PlainMesh(const std::string& s, Vector2 size = {400, 100}) {
        // Each call adds one more object to the canvas, with the same font and size as the text
        // under test, so any difference comes from the string.
        CanvasText* plain = AddText("Plain", s, size);
        CanvasMesh mesh;
        plain->PopulateMesh(mesh);
        return Positions(mesh);
    }
    // The expected words come from the shaper itself, so these tests pin word order and line
    // breaks, not the letter forms.
    static std::string Shaped(const std::string& word) { return UTILES::ToArabic(word); }
};

TEST_F(InhouseUniversalTextTest, ArabicLinesKeepTheirOrderWithWordsReversed) {
    UniversalText* t = Universal(kKataba + " " + kDars);
    CanvasMesh mesh;
    t->PopulateMesh(mesh);
    // The generator lays out from left to right, so the word read first has to stand last in the
    // string to appear on the right.
    EXPECT_EQ(t->ArabicFixedStr(), Shaped(kDars) + " " + Shaped(kKataba));
    // Two words of three letters; the space has an advance but no quad.
    EXPECT_EQ(mesh.quadCount(), 6);

    t->text = kKataba + " " + kDars + " " + kQalam + " " + kBayt;
    // Two words and a space take 30 + 5 + 30 = 65 pixels and fit into 70; a third word would need
    // 100. Words are reversed within a line only, so the first two stay on the upper line.
    t->GetComponent<RectTransform>()->sizeDelta = Vector2(70, 100);   // two words a line
    RunFrames(1);
    t->PopulateMesh(mesh);
    EXPECT_EQ(t->arabicStr, Shaped(kDars) + " " + Shaped(kKataba) + "\n" + Shaped(kBayt) + " " + Shaped(kQalam));
    EXPECT_EQ(mesh.quadCount(), 12);
    EXPECT_EQ(t->lastSize.x, 70.0f);
}

TEST_F(InhouseUniversalTextTest, ColourChangeReusesTheCache) {
    UniversalText* t = Universal(kKataba + " " + kDars);
    RunFrames(1);
    // Shows that the frame filled the cache; otherwise the value planted next would prove nothing.
    ASSERT_FALSE(t->arabicStr.empty());
    t->arabicStr = kQalam;   // marks the cache: a rebuild would replace it
    t->color = Color::red();
    RunFrames(1);
    EXPECT_EQ(t->arabicStr, kQalam);
    EXPECT_EQ(t->currentMesh().verts().front().color.g, 0);   // the mesh itself was rebuilt
    // A new text must drop the cache, so the planted word gives way to the shaped one.
    t->text = kBayt;
    RunFrames(1);
    EXPECT_EQ(t->arabicStr, Shaped(kBayt));
}

TEST_F(InhouseUniversalTextTest, LatinIsTheBaseTextAndHindiIsFixed) {
    const std::string hindi = "\u0915\u093F \u0928\u0939\u0940\u0902";   // "कि नहीं"
    UniversalText* t = Universal("Hello there");
    CanvasMesh mesh;
    t->PopulateMesh(mesh);
    EXPECT_EQ(Positions(mesh), PlainMesh("Hello there"));
    // The Arabic cache stays empty for Latin text, which takes the base path and gives the plain
    // text's geometry.
    EXPECT_TRUE(t->arabicStr.empty());

    t->text = hindi;
    t->PopulateMesh(mesh);
    // The current language decides, not the script: with English current, Hindi letters are drawn
    // in their stored order.
    EXPECT_EQ(Positions(mesh), PlainMesh(hindi));
    Localization::Instance()->SetCurrentLanguage(LanguageCode::HI);
    // The text is unchanged here, so the language switch alone must change the result of the next
    // populate.
    t->PopulateMesh(mesh);
    EXPECT_EQ(Positions(mesh), PlainMesh(UniversalText::HindiFixer(hindi)));
    // Guards the check above, which would also pass if the fixer returned its input.
    EXPECT_NE(UniversalText::HindiFixer(hindi), hindi);
}

// Unicode stores this sign after its consonant though it is drawn to the left of it, so a renderer
// without shaping needs it moved. The sign passes one consonant together with its nukta: ja,
// nukta, sign, ra becomes sign, ja, nukta, ra. Earlier letters of the word stay in front of it.
TEST(InhouseHindiFixer, MovesTheVowelSignIBeforeItsConsonant) {
    const std::string ka = "\u0915", ja = "\u091C", ra = "\u0930", sign = "\u093F", nukta = "\u093C";
    struct Case {
        std::string in, out;
    } cases[] = {
        {ka + sign, sign + ka},                                     // two characters
        {ra + ka + sign, ra + sign + ka},                           // at a word's end
        {ka + sign + " " + ra + sign, sign + ka + " " + sign + ra},  // each word
        {ja + nukta + sign + ra, sign + ja + nukta + ra},           // after consonant and nukta
        {nukta + sign, sign + nukta},                               // a nukta with nothing before it
        {sign + ka, sign + ka},                                     // a leading sign stays
        {ka + ra, ka + ra},                                         // no sign
        {"a  b", "a  b"},                                           // spaces kept
    };
    for (const Case& c : cases) EXPECT_EQ(UniversalText::HindiFixer(c.in), c.out) << c.in;
}

// Title case keeps a word written wholly in capitals, does not break at an apostrophe, and starts
// anew after a digit, so "3rd" gives "3Rd". Upper case maps one character to one, which leaves the
// sharp s alone. A broken byte becomes U+FFFD, three bytes long; its literal is split in two
// because "\xffb" would read as a single escape.
TEST(InhouseTextCase, CasesTable) {
    struct Case {
        std::string got, expected;
    } cases[] = {
        {TextCase::ToSentenceCase("hello. world"), "Hello. World"},
        {TextCase::ToSentenceCase("HELLO"), "Hello"},
        {TextCase::ToSentenceCase("ok. \u00e9lan"), "Ok. \u00c9lan"},
        {TextCase::ToSentenceCase("one.\u00a0two.three"), "One.\u00a0Two.three"},   // Unicode white space
        {TextCase::ToSentenceCase("\u00e9t\u00e9. x"), "\u00e9t\u00e9. X"},           // only a-z at the start
        {TextCase::ToSentenceCase("a. . b"), "A. . b"},                              // the match ends at the second stop
        {TextCase::ToTitleCase("o'neil WORLD"), "O'neil WORLD"},
        {TextCase::ToTitleCase("hELLO \u00e9lan 3rd"), "Hello \u00c9lan 3Rd"},
        {TextCase::ToUpper("stra\u00dfe \u03c3\u03c2"), "STRA\u00dfE \u03a3\u03a3"},
        {TextCase::ToLower("\u00c9LAN \u0414\u0410"), "\u00e9lan \u0434\u0430"},
        {TextCase::ToUpper(std::string("a\xff" "b")), "A\xEF\xBF\xBD" "B"},            // broken UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(InhouseUniversalTextTest, CaseShowsInTheMeshOnly) {
    UniversalText* t = Universal("hello. world");
    CanvasMesh mesh;
    t->charCase = UniversalText::CharCase::upper;
    t->PopulateMesh(mesh);
    EXPECT_EQ(t->text, "hello. world");
    // The cased string is worked out from text and charCase on each call, so the later checks need
    // no new populate after changing either field.
    EXPECT_EQ(t->CasedText(), "HELLO. WORLD");
    t->charCase = UniversalText::CharCase::sentenceCase;
    EXPECT_EQ(t->CasedText(), "Hello. World");
    EXPECT_EQ(t->ToSentenceCase_("HELLO"), "Hello");
    t->charCase = UniversalText::CharCase::titleCase;
    EXPECT_EQ(t->CasedText(), "Hello. World");
    t->charCase = UniversalText::CharCase::lower;
    t->text = "ABC";
    EXPECT_EQ(t->CasedText(), "abc");
}

TEST_F(InhouseUniversalTextTest, ReferenceCornerSnapsToWholePixels) {
    struct Case {
        TextAnchor alignment;
        // Which corner is snapped: the right edge for right alignment, the bottom edge for lower
        // alignment, otherwise left and top. Centred text therefore uses the upper left corner.
        bool right, bottom;
    } cases[] = {{TextAnchor::UpperRight, true, false}, {TextAnchor::LowerLeft, false, true},
                 {TextAnchor::MiddleCenter, false, false}};
    // Fractional size and position put the corners off the pixel grid, so there is a shift to
    // measure.
    UniversalText* t = Universal(kKataba + " " + kDars, {200.5f, 60.25f});
    t->GetComponent<RectTransform>()->anchoredPosition = Vector2(10.3f, -4.6f);
    RunFrames(1);
    for (const Case& c : cases) {
        t->alignment = c.alignment;
        CanvasMesh mesh;
        t->PopulateMesh(mesh);
        const Rect r = t->GetComponent<RectTransform>()->rect();
        const Vector3 ref(c.right ? r.xMax() : r.xMin(), c.bottom ? r.yMin() : r.yMax(), 0.0f);
        const Vector3 world = t->transform()->TransformPoint(ref);
        // The shift to the nearest whole pixel, at most half a pixel either way: a corner at 10.3
        // moves by -0.3.
        const float dx = std::round(world.x) - world.x, dy = std::round(world.y) - world.y;
        // With no shift the comparison below would pass even if nothing were snapped.
        ASSERT_NE(dx, 0.0f);
        TextGenerator generator;
        // The cached string already holds the reversed words, so the bare generator gives the same
        // layout without the shift.
        generator.Populate(t->arabicStr, t->GetGenerationSettings(r.size()));
        ASSERT_EQ(generator.verts().size(), mesh.verts().size());
        for (std::size_t i = 0; i < mesh.verts().size(); ++i) {
            EXPECT_NEAR(mesh.verts()[i].position.x, generator.verts()[i].position.x + dx, 1e-3f);
            EXPECT_NEAR(mesh.verts()[i].position.y, generator.verts()[i].position.y + dy, 1e-3f);
        }
    }
}

} // namespace
