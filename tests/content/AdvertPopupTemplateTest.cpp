// The splash advert popup "Ad": its "AdGui" carries the popup with its picture and its
// loading text, which reads in the current language.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "rankings/AdSplash.h"
#include "support/EngineFixture.h"
#include "ui/Translations.h"

namespace {

// Runs the popup through one pass per language: set the language, load the template, instantiate
// and activate it, run two frames, then read the label. The current language is state shared
// through Translations, so the fixture resets it before and after each test. Reading the finished
// label, not the translation table, makes the test cover the path from language to shown text.
class AdvertPopupTemplateTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterAll();
        engine::Resources::RegisterAsset("Translations", nullptr);
        Translations::ResetForTests();
    }
    void TearDown() override {
        Translations::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(AdvertPopupTemplateTest, ThePopupHoldsItsPictureAndATranslatedLoadingText) {
    const std::pair<LanguageCode, std::string> languages[] = {
        {LanguageCode::EN, "Loading..."}, {LanguageCode::ES, "Cargando..."}};
    for (const auto& [language, text] : languages) {
        SCOPED_TRACE(text);
        // Set before the template is loaded and instantiated, so whichever of those steps fills in
        // the label already sees this language.
        Translations::SetCurrentLanguage(language);
        engine::GameObject* prefab = engine::Resources::LoadTemplate("Ad");
        ASSERT_TRUE(prefab);
        engine::GameObject* ad = engine::Instantiate(prefab);
        ad->SetActive(true);
        RunFrames(2);
        engine::Transform* gui = ad->transform()->Find("AdGui");
        ASSERT_TRUE(gui);
        auto* splash = gui->gameObject()->GetComponent<AdSplash>();
        ASSERT_TRUE(splash);
        ASSERT_TRUE(splash->texture && splash->label);
        EXPECT_TRUE(splash->texture->gameObject()->transform()->IsChildOf(gui));
        EXPECT_EQ(splash->label->text(), text);
        EXPECT_TRUE(splash->label->gameObject()->activeInHierarchy());
        // Removed at once, so the next language starts with no popup from this pass.
        engine::DestroyImmediate(ad);
    }
}

} // namespace
