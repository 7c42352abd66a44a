// The theme's pictures and builders drawn by the CPU renderer: panel, buttons with their tints
// and collider, translated text and icon glyphs, at 1280 x 720.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "content/Content.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITrueTypeLayout.h"
#include "support/EngineFixture.h"
#include "ui/Translations.h"

namespace {

namespace theme = content::theme;

class ThemeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        content::RegisterAll();
        // The shipped table, whatever an earlier test registered in its place.
        engine::Resources::RegisterAsset("Translations", nullptr);
        Translations::ResetForTests();
    }
    engine::Picture Shot() {
        const std::string path = data->File("theme.png");
        EXPECT_TRUE(engine::ScreenCapture::WriteScreenPng(path));
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(engine::AtomicFile::ReadAll(path, bytes));
        auto picture = engine::ImageCodec::Decode(bytes, engine::ImageCodec::kDefaultMaxPixels);
        return picture ? *picture : engine::Picture{};
    }
    // Pixel at (x, y) from the top-left.
    static engine::Color32 At(const engine::Picture& p, int x, int y) {
        const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        return engine::Color32(px[0], px[1], px[2], 255);
    }
    static bool Near(engine::Color32 a, engine::Color b, int tolerance) {
        const engine::Color32 c(b);
        return std::abs(a.r - c.r) <= tolerance && std::abs(a.g - c.g) <= tolerance && std::abs(a.b - c.b) <= tolerance;
    }
    // Pixels in the box (top-left origin) near the colour.
    static int Count(const engine::Picture& p, int x0, int y0, int x1, int y1, engine::Color c, int tolerance) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(At(p, x, y), c, tolerance) ? 1 : 0;
        return n;
    }
};

TEST_F(ThemeTest, EveryPictureIsInTheAtlasAndATextureOfItsOwn) {
    auto atlas = theme::Atlas();
    ASSERT_TRUE(atlas);
    for (const char* name : {theme::Sprites::kPanel, theme::Sprites::kButton, theme::Sprites::kFrame, theme::Sprites::kCoin,
                             theme::Sprites::kGem, theme::Sprites::kFuel, theme::Sprites::kNos, "flag_en", "flag_ar",
                             "flag_es", "language_selected", "EN/Logo", "AR/LanguageFlag"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(atlas->GetSprite(name));
        EXPECT_TRUE(engine::Resources::Load<engine::Texture2D>(std::string("theme1/HD/") + name));
    }
    // A sliced picture keeps a border around a stretchable centre.
    const auto* button = atlas->GetSprite(theme::Sprites::kButton);
    EXPECT_GT(button->inner.x, button->outer.x);
    EXPECT_LT(button->inner.width, button->outer.width);
}

TEST_F(ThemeTest, ButtonsPanelsTextAndIconsAreDrawn) {
    auto* root = theme::UiRoot("ThemeRoot", 10.0f, true);
    theme::Panel(root, "Panel", {0, 0}, {800, 500}, 0);
    auto* play = theme::Button(root, "Play", "Play", {-200, 100}, {300, 80}, 2, theme::ButtonStyle::Primary, theme::Glyphs::kPlay);
    theme::Button(root, "Back", "Back", {200, 100}, {300, 80}, 2, theme::ButtonStyle::Secondary);
    theme::Literal(root, "Name", "Brimhalt", {0, -100}, theme::TextSize::kTitle, theme::Colours::kText, 4);
    RunFrames(3);
    const engine::Picture shot = Shot();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // Outside the panel: the cleared background; inside, the panel's colour.
    EXPECT_TRUE(Near(At(shot, 20, 20), theme::Colours::kBackground, 3));
    EXPECT_GT(Count(shot, 300, 500, 500, 550, theme::Colours::kPanel, 12), 5000);
    // The primary button (centre 440, 260) shows its colour, with dark text over it.
    EXPECT_GT(Count(shot, 300, 230, 580, 290, theme::Colours::kAccent, 40), 4000);
    EXPECT_GT(Count(shot, 420, 245, 520, 275, theme::Colours::kTextDark, 60), 40);
    // The icon's glyph sits in the middle of the button's height (centre row 260).
    int top = 720, bottom = -1;
    for (int y = 220; y < 300; ++y)
        for (int x = 300; x < 360; ++x)
            if (Near(At(shot, x, y), theme::Colours::kTextDark, 60)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LT(top, bottom);
    EXPECT_NEAR((top + bottom) / 2.0, 260.0, 3.0);
    // The title's light text.
    EXPECT_GT(Count(shot, 540, 440, 740, 480, theme::Colours::kText, 40), 100);
    // The collider covers the picture: a ray at the button's centre hits it.
    engine::UIHit hit;
    ASSERT_TRUE(engine::UICamera::Raycast(engine::Vector2(440, 720 - 260), hit));
    EXPECT_EQ(hit.gameObject, play);
}

TEST_F(ThemeTest, TextFollowsTheLanguage) {
    auto* root = theme::UiRoot("ThemeRoot");
    auto* text = theme::Text(root, "Caption", "Back", {0, 0}, theme::TextSize::kBody, theme::Colours::kText, 1);
    Translations::SetCurrentLanguage(LanguageCode::ES);
    RunFrames(2);
    EXPECT_EQ(text->label->text(), "Atrás");
    Translations::SetCurrentLanguage(LanguageCode::EN);
    RunFrames(2);
    EXPECT_EQ(text->label->text(), "Back");
}

// A button's label keeps within the button: as it is when it fits, shrunk when a little too
// wide, and at the floor size cut with an ellipsis at the end of its reading (the left of an
// Arabic line) when far too wide.
TEST_F(ThemeTest, AButtonsLabelShrinksThenIsCutToFit) {
    struct Case {
        const char* text;
        LanguageCode language;
        bool shrunk, cut;
    };
    const Case cases[] = {
        {"Play", LanguageCode::EN, false, false},
        {"Achievements", LanguageCode::EN, true, false},
        {"Achievements of the whole season", LanguageCode::EN, true, true},
        {"\xd8\xa7\xd9\x84\xd8\xa5\xd9\x86\xd8\xac\xd8\xa7\xd8\xb2\xd8\xa7\xd8\xaa \xd8\xa7\xd9\x84\xd9\x85\xd9\x88\xd8\xb3\xd9\x85 \xd9\x83\xd9\x84\xd9\x87", LanguageCode::AR, true, true},
    };
    auto* root = theme::UiRoot("ThemeRoot");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Translations::SetCurrentLanguage(c.language);
        auto* button = theme::Button(root, "Fit", "", {0, 0}, {150, 48}, 2, theme::ButtonStyle::Secondary);
        auto* text = theme::Text(button, "Label", "", {0, 0}, theme::TextSize::kBody, theme::Colours::kText, 4);
        text->label->SetText(c.text);
        RunFrames(1);
        engine::UILabel& label = *text->label;
        const float box = theme::FreeWidth(label);
        ASSERT_GT(box, 100.0f);
        ASSERT_LT(box, 150.0f);
        // The drawn glyphs, in the button's units.
        float left = 1e9f, right = -1e9f;
        for (const engine::Vector3& v : label.geometryVerts()) {
            left = std::min(left, v.x * label.transform()->localScale().x);
            right = std::max(right, v.x * label.transform()->localScale().x);
        }
        EXPECT_LE(right - left, box + 1.0f);
        EXPECT_GE(left, -box * 0.5f - 1.0f);
        EXPECT_LE(right, box * 0.5f + 1.0f);
        EXPECT_EQ(label.cut(), c.cut);
        const std::u32string shown = engine::UIText::Decode(label.processedText());
        const float full = engine::UILabel::trueTypeLayout()
                               .CalculatePrintedSize(*label.trueTypeFont(), label.PrepareText(c.text), true,
                                                     engine::SymbolStyle::None, engine::FontStyle::Normal)
                               .x *
                           label.transform()->localScale().x;
        EXPECT_EQ(right - left < full - 2.0f, c.shrunk);
        if (!c.cut) {
            EXPECT_EQ(label.processedText(), label.PrepareText(c.text));
            continue;
        }
        // Cut no shorter than the room allows, the ellipsis where the reading ends.
        EXPECT_GT(right - left, box * 0.8f);
        EXPECT_EQ(c.language == LanguageCode::AR ? shown.front() : shown.back(), U'\u2026');
        engine::Destroy(button);
    }
}

} // namespace
