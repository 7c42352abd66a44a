/*
 * Exercises widgets that fill themselves in when their object is switched on: a label from a
 * translation table or stored preferences, a picture from the theme's resources, and a checkbox
 * that stores its state and reports it. Each test configures a component on an inactive object and
 * then activates it, so the first apply sees every field. After that, a change takes effect
 * through a setter, through an explicit Set or Refresh, or at the next activation. The tests read
 * the result from the underlying engine label or texture, not from the fields they wrote.
 */
#include <gtest/gtest.h>

#include "core/PlayerPrefsWrapper.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "tests/ui/LocalizeFixture.h"
#include "ui/Translations.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

using engine::UILabel;

namespace {

// Fields are split by "_,_" and rows by a newline. The "Level" row stops one field earlier than
// "Play" and has no Spanish text, which the language test below needs for its empty label. The
// underscore after the last \xA8 also ends that hex escape; a digit or a letter from a to f in its
// place would be read as part of it.
const char* kTable = "Play_,_Play_,_\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA8_,_Jugar_n_\nLevel_,_Level_,_Lvl-AR";

class DynamicWidgets : public LocalizeFixture {
protected:
    void SetUp() override {
        LocalizeFixture::SetUp();
        UseTable(kTable);
        // Registered under the full theme path, while the labels name just "english" and "arabic".
        // A test that finds these fonts therefore also covers the step from the short name to the
        // theme folder.
        english = AddBitmapFont("theme1/HD/english");
        arabic = AddBitmapFont("theme1/HD/arabic");
    }

    // Activation applies the fields at once, so callers can read the label without running a
    // frame. Passing withFonts as false leaves the font list empty, which is a case of its own and
    // not just a label without styling.
    UILabelDynamic* MakeLabel(UILabelDynamic::Type type, const std::string& key, bool withFonts = true) {
        auto* go = Inactive("Label");
        auto* d = go->AddComponent<UILabelDynamic>();
        d->type = type;
        d->textKey = key;
        if (withFonts) d->fonts = {{LanguageCode::EN, "english"}, {LanguageCode::AR, "arabic"}};
        go->SetActive(true);
        return d;
    }

    // Loading happens inside SetActive(true), so the current language and the pictures must be in
    // place before this is called.
    UITextureDynamic* MakePicture(const std::string& file, bool localize = false, const std::string& fallback = "") {
        auto* go = Inactive("Picture");
        auto* t = go->AddComponent<UITextureDynamic>();
        t->file = file;
        t->localize = localize;
        t->defaultFile = fallback;
        go->SetActive(true);
        return t;
    }

    std::shared_ptr<engine::UIFont> english, arabic;
};

TEST_F(DynamicWidgets, LabelTextBySource) {
    PlayerPrefsWrapper::SetString("name", "Rider");
    PlayerPrefsWrapper::SetInt("coins", 12);
    // A stored -1 is treated like a missing number, so the case below gets its default and not
    // "-1".
    PlayerPrefsWrapper::SetInt("unset", -1);
    // One row per text source. The marker in "Level _s3s_" comes out as a plain 3. For a number,
    // the default is parsed and printed again, so "007" shows as "7"; an empty default, or one
    // that is no whole number such as "1.5", gives an empty text.
    struct Case {
        UILabelDynamic::Type type;
        std::string key, defaultValue, expected;
    } cases[] = {
        {UILabelDynamic::Type::None, "Play", "", "Play"},
        {UILabelDynamic::Type::Localization, "Play", "", "Play"},
        {UILabelDynamic::Type::Localization, "Level _s3s_", "", "Level 3"},
        {UILabelDynamic::Type::PlayerPrefString, "name", "x", "Rider"},
        {UILabelDynamic::Type::PlayerPrefString, "missing", "Guest", "Guest"},
        {UILabelDynamic::Type::PlayerPrefInt, "coins", "5", "12"},
        {UILabelDynamic::Type::PlayerPrefInt, "unset", "007", "7"},
        {UILabelDynamic::Type::PlayerPrefInt, "missing", "", ""},
        {UILabelDynamic::Type::PlayerPrefInt, "missing", "1.5", ""},
    };
    for (const auto& c : cases) {
        auto* go = Inactive("Label");
        auto* d = go->AddComponent<UILabelDynamic>();
        d->type = c.type;
        d->textKey = c.key;
        d->defaultValue = c.defaultValue;
        d->fonts = {{LanguageCode::EN, "english"}};
        go->SetActive(true);
        // Stops the test here, because the next lines dereference the label.
        ASSERT_NE(d->Label(), nullptr);
        EXPECT_EQ(d->Label()->text(), c.expected) << c.key;
        EXPECT_EQ(d->Label()->font(), english);
    }
    // The default that could not be parsed is quoted in the log, so the empty label leaves a
    // trace.
    EXPECT_TRUE(debugLog.Contains("1.5"));
}

TEST_F(DynamicWidgets, NoFontsShowsTheKeyVerbatim) {
    // The key holds a backslash and an "n" as two characters, not a line break. With no fonts the
    // label neither translates nor unescapes it, even though its type is Localization.
    auto* d = MakeLabel(UILabelDynamic::Type::Localization, "Play\\n", false);
    EXPECT_EQ(d->Label()->text(), "Play\\n");
    EXPECT_EQ(d->Label()->font(), nullptr);
}

TEST_F(DynamicWidgets, FontLanguageChoice) {
    // Two settings are kept apart here: the label's own _language picks the font, while the
    // current language decides whether Arabic fixing is on. That is how an English font and
    // fixArabic can go together.
    Translations::SetCurrentLanguage(LanguageCode::AR);
    auto* d = MakeLabel(UILabelDynamic::Type::Localization, "Play");
    EXPECT_EQ(d->Label()->font(), english);            // N means the English font
    EXPECT_TRUE(d->Label()->fixArabic());               // Arabic current
    // A plain field write, so Set has to follow for the label to change.
    d->_language = LanguageCode::AR;
    d->Set();
    EXPECT_EQ(d->Label()->font(), arabic);
    // The fallback depends on list order: MakeLabel puts the English entry first, so French ends
    // up with it.
    d->_language = LanguageCode::FR;                    // no entry: the first one
    d->Set();
    EXPECT_EQ(d->Label()->font(), english);
}

TEST_F(DynamicWidgets, MissingFontLeavesTheLabelUntouched) {
    auto* d = MakeLabel(UILabelDynamic::Type::Localization, "Play");
    // The new list names a font that was not registered. SetTextKey applies at once, but the
    // failed font lookup ends the apply before the text is written, so "Level" does not reach the
    // label and the old font stays.
    d->fonts = {{LanguageCode::EN, "nothing"}};
    d->SetTextKey("Level");
    EXPECT_EQ(d->Label()->text(), "Play");
    EXPECT_EQ(d->Label()->font(), english);
}

TEST_F(DynamicWidgets, TrueTypeFontAssetBecomesTheLabelsTrueTypeFont) {
    auto ttf = engine::Font::Default();
    ASSERT_TRUE(ttf);
    // The lambda captures the font by value, so the loader does not depend on this test's local
    // variable.
    engine::Resources::RegisterAsset("theme1/HD/amiri", [ttf] { return ttf; });
    auto* d = MakeLabel(UILabelDynamic::Type::Localization, "Play");
    EXPECT_EQ(d->Label()->font(), english);
    d->fonts = {{LanguageCode::EN, "amiri"}};
    d->Set();
    EXPECT_EQ(d->Label()->trueTypeFont(), ttf);
    // The bitmap font and the TrueType font exclude each other: taking the second clears the
    // first.
    EXPECT_EQ(d->Label()->font(), nullptr);
}

TEST_F(DynamicWidgets, PropertyWrites) {
    auto* d = MakeLabel(UILabelDynamic::Type::None, "a");
    // Writing to the engine label behind the component's back plants a marker. If the next setter
    // applies, the text returns to the key "a"; if it skips, "changed" remains.
    d->Label()->SetText("changed");
    d->SetTextKey("a");                                  // same key: no apply
    EXPECT_EQ(d->Label()->text(), "changed");
    d->SetEffectColor(engine::Color::red());             // always applies
    EXPECT_EQ(d->Label()->text(), "a");
    EXPECT_EQ(d->Label()->effectColor(), engine::Color::red());
    d->Label()->SetText("changed");
    // The alpha is one millionth below 1, which a float can still tell from 1.0, so an exact
    // comparison would see a new colour and apply. The setter compares with a tolerance and skips.
    d->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f - 1e-6f));   // below the threshold
    EXPECT_EQ(d->Label()->text(), "changed");
    d->SetEffect(UILabelDynamic::Effect::Outline);
    EXPECT_EQ(d->Label()->effectStyle(), UILabel::Effect::Outline);
    EXPECT_EQ(d->Label()->text(), "a");
}

TEST_F(DynamicWidgets, LabelFollowsTheLanguageWhenNextEnabledOrRefreshed) {
    auto* d = MakeLabel(UILabelDynamic::Type::Localization, "Level");
    EXPECT_EQ(d->Label()->text(), "Level");
    Translations::SwitchLanguageTo(LanguageCode::AR);
    EXPECT_EQ(d->Label()->text(), "Level");              // labels are not told
    // Activation applies the label again and so picks up the language that was switched meanwhile.
    d->gameObject()->SetActive(false);
    d->gameObject()->SetActive(true);
    EXPECT_EQ(d->Label()->text(), "Lvl-AR");
    Translations::SwitchLanguageTo(LanguageCode::ES);
    // Static, so it reaches the live label without a pointer to it. "Level" has no Spanish field,
    // and the result is an empty text, not the English one.
    UILabelDynamic::Refresh();
    EXPECT_EQ(d->Label()->text(), "");
}

TEST_F(DynamicWidgets, PictureLoadsFromTheTheme) {
    auto plain = AddPicture("theme1/HD/logo");
    auto perLanguage = AddPicture("theme1/HD/AR/banner");
    auto* t = MakePicture("logo");
    ASSERT_NE(t->Texture(), nullptr);
    EXPECT_EQ(t->Texture()->mainTexture(), plain);
    Translations::SetCurrentLanguage(LanguageCode::AR);
    // With localize on, the language code becomes a folder: "banner" is looked up as
    // theme1/HD/AR/banner.
    auto* b = MakePicture("banner", true);
    EXPECT_EQ(b->Texture()->mainTexture(), perLanguage);
}

TEST_F(DynamicWidgets, OneFileAndShaderShareAMaterial) {
    AddPicture("theme1/HD/logo");
    auto* a = MakePicture("logo");
    auto* b = MakePicture("logo");
    EXPECT_EQ(a->Texture()->material(), b->Texture()->material());
    auto other = std::make_shared<engine::Texture2D>(2, 2);
    // Changing the texture through one widget's material shows up in the other, which proves one
    // shared object and not two equal ones.
    a->Texture()->material()->SetMainTexture(other);
    EXPECT_EQ(b->Texture()->mainTexture(), other);
    auto* own = Inactive("Own");
    auto* c = own->AddComponent<UITextureDynamic>();
    c->file = "logo";
    // Must be set before activation, when the material is chosen.
    c->shareMaterial = false;
    own->SetActive(true);
    EXPECT_NE(c->Texture()->material(), a->Texture()->material());
}

TEST_F(DynamicWidgets, MissingPictureFallsBack) {
    auto fallback = AddPicture("theme1/HD/default");
    // A decoy: if the fallback followed the localize flag, it would find this picture instead of
    // the plain one.
    AddPicture("theme1/HD/EN/default");
    auto* t = MakePicture("missing", true, "default");
    EXPECT_EQ(t->Texture()->mainTexture(), fallback);   // the default is never per language
    auto* empty = MakePicture("missing");
    // Without a fallback the widget still gets a material, just one with no texture.
    ASSERT_NE(empty->Texture()->material(), nullptr);
    EXPECT_EQ(empty->Texture()->mainTexture(), nullptr);
}

TEST_F(DynamicWidgets, SameFileOverAnInMemoryPictureReloadsTheFile) {
    auto file = AddPicture("theme1/HD/avatar");
    auto* t = MakePicture("avatar");
    auto downloaded = std::make_shared<engine::Texture2D>(8, 8);
    t->SetTexture(downloaded);
    EXPECT_EQ(t->Texture()->mainTexture(), downloaded);
    // The file name has not changed since activation, so a setter that only compared names would
    // skip. An in-memory picture on top forces the reload and is dropped by it.
    t->SetFile("avatar");
    EXPECT_EQ(t->Texture()->mainTexture(), file);
    EXPECT_EQ(t->overrideFile, nullptr);
}

TEST_F(DynamicWidgets, CheckboxLoadsClicksAndStores) {
    auto* receiver = engine::GameObject::Create("Receiver");
    // Registers its handler under the name "Changed", which is how the checkbox finds it through
    // functionName.
    struct Listener : engine::Behaviour {
        std::vector<bool> got;
        void OnCreate() override { RegisterMessage("Changed", &Listener::Changed); }
        void Changed(bool v) { got.push_back(v); }
    };
    auto* listener = receiver->AddComponent<Listener>();

    PlayerPrefsWrapper::SetString("sound", "false");
    auto* go = Inactive("Checkbox");
    go->AddComponent<engine::UIBoxCollider>();
    auto* tickGo = engine::GameObject::Create("Tick");
    tickGo->transform()->SetParent(go->transform(), false);
    auto* tick = tickGo->AddComponent<UITextureDynamic>();
    auto* box = go->AddComponent<UICheckboxDynamic>();
    box->checkKey = "sound";
    box->isChecked = true;
    box->checkmark = tick;
    box->target = receiver;
    box->functionName = "Changed";
    go->SetActive(true);
    EXPECT_TRUE(box->isChecked);                       // a stored "false" does not untick
    EXPECT_TRUE(tickGo->activeSelf());
    EXPECT_FALSE(box->readOnly());

    // The first click arrives by message name, as from the toolkit, and the second is a direct
    // call. Both toggle, so the box goes from true to false and back to true, storing each state
    // as text.
    go->SendMessage("OnClick");
    EXPECT_FALSE(box->isChecked);
    EXPECT_FALSE(tickGo->activeSelf());
    EXPECT_EQ(PlayerPrefsWrapper::GetString("sound"), "false");
    box->OnClick();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("sound"), "true");
    // Two clicks, yet at least three messages are required, so the box also reports outside the
    // clicks. Only the last two values are pinned, one per click. The check also keeps the
    // indexing below in range.
    ASSERT_GE(listener->got.size(), 3u);
    EXPECT_EQ(listener->got[listener->got.size() - 2], false);
    EXPECT_EQ(listener->got.back(), true);

    box->usePlayerPrefs = true;
    box->SetValue(false, false);
    // Read from the engine's preferences directly and not through the wrapper used above, since
    // usePlayerPrefs selects that store.
    EXPECT_EQ(engine::PlayerPrefs::GetString("sound"), "false");
    box->SetReadOnly(true);
    EXPECT_TRUE(box->readOnly());
}

} // namespace
