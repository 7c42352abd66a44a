/*
 * Checks that a container copies the entry of the current language onto its label or picture, and
 * that Save writes the widget's state back into that entry. Tests fill the entries while the
 * object is inactive, then activate it or switch the language and read the widget.
 * SetCurrentLanguage is used to choose the language before a container is activated or saved,
 * while SwitchLanguageTo also updates containers that are already live. Missing entries and
 * missing widgets are checked through the captured debug log.
 */
#include <gtest/gtest.h>

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "tests/ui/LocalizeFixture.h"
#include "ui/LocalizeContainer.h"
#include "ui/LocalizedImage.h"
#include "ui/TextureLocalizeContainer.h"
#include "ui/Translations.h"
#include "ui/UILocalize2.h"

namespace localize_tests {

using engine::UILabel;
using engine::Vector3;

// "مرحبا"
const std::string kArabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";

// The fixture has the same name as the class under test, which is why that class is written with a
// leading :: throughout. Without it the name would mean the fixture.
class LocalizeContainer : public LocalizeFixture {
protected:
    void SetUp() override {
        LocalizeFixture::SetUp();
        UseTable("");
        bitmap = engine::UIFont::BuiltIn();
        ttf = engine::Font::Default();
        ASSERT_TRUE(ttf);
    }

    // Position, scale and the remaining label settings keep their defaults. The text and the
    // bitmap font are what tells one entry from another unless a test changes more.
    LabelContainer Entry(LanguageCode code, const std::string& text) {
        LabelContainer c;
        c.languageCode = code;
        c.language = LanguageName(code);
        c.labelInfo.text = text;
        c.labelInfo.font = bitmap;
        return c;
    }

    // A label object with a container holding the given entries, then activated.
    ::LocalizeContainer* Make(std::vector<LabelContainer> entries, bool withLabel = true) {
        // Activation is what applies an entry, so the list must be complete before it. The text
        // "untouched" shows afterwards whether the container wrote to the label at all.
        auto* go = Inactive("Title");
        if (withLabel) go->AddComponent<UILabel>()->SetText("untouched");
        auto* c = go->AddComponent<::LocalizeContainer>();
        c->containers = std::move(entries);
        go->SetActive(true);
        return c;
    }

    static UILabel* LabelOf(::LocalizeContainer* c) { return c->GetComponent<UILabel>(); }

    std::shared_ptr<engine::UIFont> bitmap;
    std::shared_ptr<engine::Font> ttf;
};

TEST_F(LocalizeContainer, EnglishToArabicInOneCall) {
    LabelContainer ar = Entry(LanguageCode::AR, kArabic);
    ar.position = {5, 6, 0};
    ar.scale = {30, 30, 1};
    // An entry carries one kind of font. The bitmap font is cleared, so the switch must also take
    // the old one off the label.
    ar.labelInfo.font = nullptr;
    ar.labelInfo.trueTypeFont = ttf;
    ar.labelInfo.fixArabic = true;
    ar.labelInfo.lineWidth = 200.0f;
    ar.labelInfo.lineCount = 2;
    ar.labelInfo.depth = 7;
    ar.labelInfo.pivot = engine::UIWidget::Pivot::Right;
    ar.labelInfo.effect = UILabel::Effect::Shadow;
    auto* c = Make({Entry(LanguageCode::EN, "Hello"), ar});
    UILabel* label = LabelOf(c);
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->font(), bitmap);
    EXPECT_FALSE(label->fixArabic());

    ::Translations::SwitchLanguageTo(LanguageCode::AR);
    EXPECT_EQ(c->transform()->localPosition(), Vector3(5, 6, 0));
    EXPECT_EQ(c->transform()->localScale(), Vector3(30, 30, 1));
    EXPECT_EQ(label->trueTypeFont(), ttf);
    EXPECT_EQ(label->font(), nullptr);
    EXPECT_EQ(label->text(), kArabic);
    EXPECT_TRUE(label->fixArabic());
    EXPECT_EQ(label->lineWidth(), 200);
    EXPECT_EQ(label->maxLineCount(), 2);
    EXPECT_EQ(label->depth(), 7);
    EXPECT_EQ(label->pivot(), engine::UIWidget::Pivot::Right);
    EXPECT_EQ(label->effectStyle(), UILabel::Effect::Shadow);
    // text() keeps the string as it was stored, and only the processed text has gone through the
    // Arabic conversion.
    EXPECT_EQ(label->processedText(), QVStandardExt::UTILES::ToArabic(kArabic));
    EXPECT_NE(label->processedText(), kArabic);

    ::Translations::SwitchLanguageTo(LanguageCode::EN);   // back: the bitmap font, the TrueType one cleared
    EXPECT_EQ(label->font(), bitmap);
    EXPECT_EQ(label->trueTypeFont(), nullptr);
    EXPECT_FALSE(label->fixArabic());
}

TEST_F(LocalizeContainer, FallbacksAndErrors) {
    ::Translations::SetCurrentLanguage(LanguageCode::AR);
    // The current language is Arabic and the list has only English. The miss is logged, yet the
    // label still gets the English text, while DefaultValue looks for Arabic alone and returns an
    // empty string.
    auto* englishOnly = Make({Entry(LanguageCode::EN, "Hello")});
    EXPECT_TRUE(debugLog.Has(" Not found on Title"));
    EXPECT_EQ(LabelOf(englishOnly)->text(), "Hello");
    EXPECT_EQ(englishOnly->DefaultValue(), "");          // no English fallback here

    // The next case expects the same message, so the log is emptied first; otherwise the earlier
    // entry would satisfy the check.
    debugLog.Clear();
    auto* neither = Make({Entry(LanguageCode::FR, "Bonjour")});
    EXPECT_TRUE(debugLog.Has(" Not found on Title"));
    EXPECT_EQ(LabelOf(neither)->text(), "untouched");

    debugLog.Clear();
    Make({Entry(LanguageCode::AR, kArabic)}, false);
    EXPECT_TRUE(debugLog.Has("UILabel Not found on Title"));

    debugLog.Clear();
    // An empty list counts as nothing to do and not as a missing language, so no error is logged.
    auto* empty = Make({});
    EXPECT_EQ(debugLog.Errors(), 0);
    EXPECT_EQ(LabelOf(empty)->text(), "untouched");
    EXPECT_EQ(empty->DefaultValue(), "");

    // With two entries for one language the first one wins, both on the label and in DefaultValue.
    auto* twice = Make({Entry(LanguageCode::AR, "first"), Entry(LanguageCode::AR, "second")});
    EXPECT_EQ(LabelOf(twice)->text(), "first");
    EXPECT_EQ(twice->DefaultValue(), "first");
}

TEST_F(LocalizeContainer, HindiCodeRunsTheHindiFix) {
    ::Translations::SetCurrentLanguage(LanguageCode::HI);
    auto* c = Make({Entry(LanguageCode::HI, "Level 12")});
    EXPECT_EQ(LabelOf(c)->text(), QVStandardExt::UTILES::ToHindi("Level 12"));
    // The current language stays Hindi, so the Hindi entry is applied again. The EN code leaves
    // out the Hindi conversion, and the text appears as stored.
    c->SwitchLanguage(LanguageCode::EN);                  // the entry by language, the fix by code
    EXPECT_EQ(LabelOf(c)->text(), "Level 12");
}

TEST_F(LocalizeContainer, SaveAppendsThenReplaces) {
    auto* c = Make({Entry(LanguageCode::EN, "Hello")});
    ::Translations::SetCurrentLanguage(LanguageCode::AR);
    UILabel* label = LabelOf(c);
    label->SetText(kArabic);
    label->SetTrueTypeFont(ttf);
    label->SetFixArabic(true);
    c->transform()->SetLocalPosition({1, 2, 3});
    c->Save();
    // There was no Arabic entry, so Save appended one after the English entry, which keeps its
    // text.
    ASSERT_EQ(c->containers.size(), 2u);
    EXPECT_EQ(c->containers[0].labelInfo.text, "Hello");
    const LabelContainer& ar = c->containers[1];
    EXPECT_EQ(ar.language, "AR");
    EXPECT_EQ(ar.languageCode, LanguageCode::AR);
    EXPECT_EQ(ar.position, Vector3(1, 2, 3));
    EXPECT_EQ(ar.labelInfo.text, kArabic);
    EXPECT_EQ(ar.labelInfo.trueTypeFont, ttf);
    EXPECT_EQ(ar.labelInfo.font, nullptr);
    EXPECT_TRUE(ar.labelInfo.fixArabic);

    label->SetText("again");
    // Clearing the TrueType font brings the label back to its bitmap font without a call to
    // SetFont, and the second Save must store that change too.
    label->SetTrueTypeFont(nullptr);
    c->Save();
    ASSERT_EQ(c->containers.size(), 2u);
    EXPECT_EQ(c->containers[1].labelInfo.text, "again");
    EXPECT_EQ(c->containers[1].labelInfo.font, bitmap);
    EXPECT_EQ(c->containers[1].labelInfo.trueTypeFont, nullptr);
    EXPECT_EQ(c->DefaultValue(), "again");
}

TEST_F(LocalizeContainer, PicturePerLanguage) {
    // Pictures are registered under their full path, while the entries name only the last part;
    // the picture component supplies the folder.
    AddPicture("theme1/HD/en_logo");
    auto arLogo = AddPicture("theme1/HD/ar_logo");
    auto* go = Inactive("Logo");
    auto* picture = go->AddComponent<UITextureDynamic>();
    picture->file = "en_logo";
    auto* c = go->AddComponent<TextureLocalizeContainer>();
    TextureContainer ar;
    ar.languageCode = LanguageCode::AR;
    ar.position = {4, 5, 0};
    ar.scale = {64, 32, 1};
    ar.file = "ar_logo";
    ar.pivot = UITextureDynamic::Pivot::Left;
    ar.color = engine::Color::red();
    TextureContainer en;
    en.languageCode = LanguageCode::EN;
    en.file = "en_logo";
    c->containers = {en, ar};
    go->SetActive(true);

    ::Translations::SwitchLanguageTo(LanguageCode::AR);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(4, 5, 0));
    EXPECT_EQ(go->transform()->localScale(), Vector3(64, 32, 1));
    EXPECT_EQ(picture->File(), "ar_logo");
    EXPECT_EQ(picture->Texture()->mainTexture(), arLogo);
    EXPECT_EQ(picture->Texture()->color(), engine::Color::red());
    EXPECT_EQ(picture->pivot, UITextureDynamic::Pivot::Left);
    EXPECT_EQ(picture->Texture()->pivot(), engine::UIWidget::Pivot::Left);   // applied by the re-apply after the switch

    // The entry is replaced by one that differs only in its pivot. With the file unchanged the
    // switch does not reach the texture, and the new pivot shows only after Set.
    c->containers.pop_back();
    ar.pivot = UITextureDynamic::Pivot::BottomRight;
    c->containers.push_back(ar);
    c->SwitchLanguage(LanguageCode::AR);
    EXPECT_EQ(picture->Texture()->pivot(), engine::UIWidget::Pivot::Left);   // same file: not applied yet
    picture->Set();
    EXPECT_EQ(picture->Texture()->pivot(), engine::UIWidget::Pivot::BottomRight);

    go->transform()->SetLocalPosition({9, 9, 0});
    // An Arabic entry exists, so Save overwrites it in place: still two entries, the second with
    // the new position.
    c->Save();
    EXPECT_EQ(c->containers.size(), 2u);
    EXPECT_EQ(c->containers[1].position, Vector3(9, 9, 0));
    EXPECT_EQ(c->containers[1].file, "ar_logo");

    debugLog.Clear();
    auto* bare = Inactive("Bare");
    bare->AddComponent<TextureLocalizeContainer>()->containers = {en};
    bare->SetActive(true);
    EXPECT_TRUE(debugLog.Has("UITextureDynamic Not found on Bare"));
}

TEST_F(LocalizeContainer, LeftoverComponentsReportTheirUse) {
    auto* go = Inactive("Old");
    auto* label = go->AddComponent<UILabel>();
    label->SetFont(bitmap);
    label->SetFixArabic(true);
    go->AddComponent<LocalizedImage>();
    auto* old = go->AddComponent<UILocalize2>();
    // The scale and the font are set before activation, because UILocalize2 keeps a copy of both
    // as it finds them when it starts.
    go->transform()->SetLocalScale({3, 3, 1});
    go->SetActive(true);
    EXPECT_GE(debugLog.CountExact("THIS IS USED"), 3u);
    EXPECT_FALSE(label->fixArabic());
    // The copy is optional, so its presence is asserted before the lines below read through it.
    ASSERT_TRUE(old->orginalFont.has_value());
    EXPECT_EQ(old->orginalFont->font, bitmap);
    EXPECT_EQ(old->orginalFont->scale, Vector3(3, 3, 1));
}

} // namespace localize_tests
