#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "inhouse/AssetLocalizers.h"
#include "inhouse/FontLocalizer.h"
#include "inhouse/LayoutLocalizers.h"
#include "inhouse/UITextLocalizer.h"
#include "InhouseUiFixture.h"

using namespace engine;
using namespace QVStandardExt::Localize;

namespace {

const std::string kPlayAr = "\u0627\u0644\u0639\u0628";
const std::string kShopAr = "\u0645\u062a\u062c\u0631";

class InhouseLocalizerTest : public InhouseUiFixture {
protected:
    void SetUp() override {
        InhouseUiFixture::SetUp();
        Table();
    }
    UITextLocalizer* Localized(const std::string& text, TextAnchor alignment = TextAnchor::UpperLeft) {
        CanvasText* t = AddText("Label", text);
        t->alignment = alignment;
        return t->gameObject()->AddComponent<UITextLocalizer>();
    }
    static void Switch(LanguageCode code) { Localization::Instance()->SetCurrentLanguage(code); }
};

TEST_F(InhouseLocalizerTest, TextFollowsTheLanguageWithMirroredAlignment) {
    struct Case {
        TextAnchor authored, ar, ur, en;
    } cases[] = {
        {TextAnchor::UpperLeft, TextAnchor::UpperRight, TextAnchor::UpperRight, TextAnchor::UpperLeft},
        {TextAnchor::MiddleLeft, TextAnchor::MiddleRight, TextAnchor::MiddleRight, TextAnchor::MiddleLeft},
        {TextAnchor::LowerLeft, TextAnchor::LowerRight, TextAnchor::LowerRight, TextAnchor::LowerLeft},
        {TextAnchor::MiddleCenter, TextAnchor::MiddleCenter, TextAnchor::MiddleCenter, TextAnchor::MiddleCenter},
        {TextAnchor::UpperCenter, TextAnchor::UpperCenter, TextAnchor::UpperCenter, TextAnchor::UpperCenter},
    };
    for (const Case& c : cases) {
        Switch(LanguageCode::EN);
        UITextLocalizer* loc = Localized("Play", c.authored);
        CanvasText* t = loc->text();
        EXPECT_EQ(loc->key(), "Play");
        EXPECT_EQ(t->text, "Play");
        Switch(LanguageCode::AR);
        EXPECT_EQ(t->text, kPlayAr);
        EXPECT_EQ(t->alignment, c.ar);
        Switch(LanguageCode::UR);
        EXPECT_EQ(t->text, "Khelo");
        EXPECT_EQ(t->alignment, c.ur);
        Switch(LanguageCode::EN);
        EXPECT_EQ(t->text, "Play");
        EXPECT_EQ(t->alignment, c.en);
        Destroy(t->gameObject());
        RunFrames(1);
    }
}

TEST_F(InhouseLocalizerTest, WrittenStringsBecomeTheKeyOnlyWhenLocalisable) {
    Switch(LanguageCode::AR);
    UITextLocalizer* loc = Localized("Play");
    CanvasText* t = loc->text();
    EXPECT_EQ(t->text, kPlayAr);
    t->text = "Shop";
    RunFrames(1);
    EXPECT_EQ(loc->key(), "Shop");
    EXPECT_EQ(t->text, kShopAr);
    for (const std::string& written : {std::string("\u0633\u0644\u0627\u0645"), std::string("12")}) {
        t->text = written;
        RunFrames(2);
        EXPECT_EQ(loc->key(), "Shop");
        EXPECT_EQ(t->text, written);
    }
}

TEST_F(InhouseLocalizerTest, InputFieldKeepsTypedTextWhileAlignmentFollows) {
    CanvasText* t = AddText("Field", "my name");
    auto* loc = t->gameObject()->AddComponent<UIInputFieldLocalizer>();
    Switch(LanguageCode::AR);
    EXPECT_EQ(t->text, "my name");
    EXPECT_EQ(t->alignment, TextAnchor::UpperRight);
    t->text = "typed more";
    RunFrames(1);
    Switch(LanguageCode::EN);
    EXPECT_EQ(t->text, "typed more");
    EXPECT_EQ(t->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(loc->localizedLanguage, static_cast<int>(LanguageCode::EN));
}

TEST_F(InhouseLocalizerTest, FontFamiliesSwapByLanguagePosition) {
    auto latin = AnyGlyphs::Font(), arabic = AnyGlyphs::Font(), other = AnyGlyphs::Font();
    RegisterAsset("SansLatin", latin);
    RegisterAsset("SansArabic", arabic);
    Register("FontLocalizer", R"({"fonts":[{"name":"Empty","fonts":[null,null]},
        {"name":"Sans","fonts":["SansLatin","SansArabic","SansArabic",null,"SansLatin"]}]})");
    // First application under AR: the old language -1 reads as EN.
    Switch(LanguageCode::AR);
    CanvasText* t = AddText("Label", "Play");
    t->font = latin;
    t->gameObject()->AddComponent<UITextLocalizer>();
    EXPECT_EQ(t->font, arabic);
    Switch(LanguageCode::EN);
    EXPECT_EQ(t->font, latin);
    Switch(LanguageCode::AR);
    EXPECT_EQ(t->font, arabic);
    Switch(LanguageCode::HI);   // the family has no Hindi font: kept
    EXPECT_EQ(t->font, arabic);
    // A font of no family is kept.
    CanvasText* u = AddText("Other", "Shop");
    u->font = other;
    u->gameObject()->AddComponent<UITextLocalizer>();
    Switch(LanguageCode::EN);
    EXPECT_EQ(u->font, other);
}

TEST_F(InhouseLocalizerTest, TextureAndImageLocalizersLoadByLanguage) {
    auto english = std::make_shared<Texture2D>(2, 2), arabic = std::make_shared<Texture2D>(2, 2);
    RegisterAsset("textures/English/sign", english);
    RegisterAsset("textures/Arabic/sign", arabic);
    auto spriteEn = Sprite::Create(english, Rect(0, 0, 2, 2), Vector2(0.5f, 0.5f));
    RegisterAsset("flag_en", spriteEn);

    GameObject* board = GameObject::Create("Board");
    auto* renderer = board->AddComponent<MeshRenderer>();
    auto body = std::make_shared<Material>(Shader::Find("Standard"));
    body->SetName("Body");
    auto glass = std::make_shared<Material>(Shader::Find("Standard"));
    glass->SetName("Glass");
    renderer->sharedMaterials = {body, glass};
    auto* texLoc = board->AddComponent<TextureLocalizer>();
    texLoc->textureName = "sign";
    texLoc->material = "Body";
    texLoc->textureKey = "_Decal";
    board->SetActive(false);
    board->SetActive(true);

    auto* img = AddImage("Flag", {50, 50}, {}, Color::white());
    auto* imgLoc = img->gameObject()->AddComponent<UIImageLocalizer>();
    imgLoc->key_ = "flag";
    img->gameObject()->SetActive(false);
    img->gameObject()->SetActive(true);

    struct Case {
        LanguageCode code;
        std::shared_ptr<Texture> texture;
        std::shared_ptr<Sprite> sprite;
    } cases[] = {{LanguageCode::EN, english, spriteEn}, {LanguageCode::AR, arabic, nullptr},
                 {LanguageCode::HI, nullptr, nullptr}, {LanguageCode::EN, english, spriteEn}};
    for (const Case& c : cases) {
        Switch(c.code);
        EXPECT_EQ(body->GetTexture("_Decal"), c.texture) << static_cast<int>(c.code);
        EXPECT_EQ(glass->GetTexture("_Decal"), nullptr);
        EXPECT_EQ(img->sprite, c.sprite) << static_cast<int>(c.code);
    }
}

TEST_F(InhouseLocalizerTest, AlignLocalizerMirrorsOnDirectionChangesOnly) {
    auto* panel = AddRect("Panel", {200, 100});
    panel->anchorMin = Vector2(0.1f, 0.2f);
    panel->anchorMax = Vector2(0.3f, 0.4f);
    auto* child = AddRect("Child", {50, 50}, {}, panel->gameObject());
    child->anchorMin = Vector2(0.0f, 0.0f);
    child->anchorMax = Vector2(0.25f, 1.0f);
    auto* icon = AddImage("Icon", {20, 20}, {}, Color::white(), panel->gameObject());
    CanvasText* caption = AddText("Caption", "x", {100, 20}, panel->gameObject());
    caption->alignment = TextAnchor::MiddleRight;
    auto* arrow = AddRect("Arrow", {10, 10}, {}, panel->gameObject());

    auto* align = panel->gameObject()->AddComponent<UIAlignLocalizer>();
    align->alignment = UIAlignLocalizer::Alignment::LeftToRight;
    align->images = {icon, nullptr};
    align->txts = {caption};
    const Quaternion turned = Quaternion::Euler(0, 0, 180);
    align->rotateLocalizers = {{arrow, Quaternion::identity(), turned}, {nullptr, turned, turned}};
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);

    auto expectMirrored = [&](bool mirrored, const char* when) {
        EXPECT_NEAR(panel->anchorMin.x, mirrored ? 0.7f : 0.1f, 1e-5f) << when;
        EXPECT_NEAR(panel->anchorMax.x, mirrored ? 0.9f : 0.3f, 1e-5f) << when;
        EXPECT_NEAR(panel->anchorMin.y, 0.2f, 1e-5f) << when;
        EXPECT_EQ(icon->transform()->localScale().x, mirrored ? -1.0f : 1.0f) << when;
        EXPECT_EQ(caption->alignment, mirrored ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight) << when;
        EXPECT_NEAR(Quaternion::Angle(arrow->transform()->localRotation(), mirrored ? turned : Quaternion::identity()), 0.0f,
                    1e-3f)
            << when;
    };
    expectMirrored(false, "EN");
    Switch(LanguageCode::AR);
    expectMirrored(true, "AR");
    Switch(LanguageCode::UR);
    expectMirrored(true, "UR");
    Switch(LanguageCode::HI);
    expectMirrored(false, "HI");
    Switch(LanguageCode::EN);
    expectMirrored(false, "EN again");

    // With child rectangles only those mirror; None never changes.
    align->childRects = {child, nullptr};
    Switch(LanguageCode::AR);
    EXPECT_NEAR(panel->anchorMin.x, 0.1f, 1e-5f);
    EXPECT_NEAR(child->anchorMin.x, 0.75f, 1e-5f);
    EXPECT_NEAR(child->anchorMax.x, 1.0f, 1e-5f);
    align->alignment = UIAlignLocalizer::Alignment::None;
    Switch(LanguageCode::EN);
    EXPECT_NEAR(child->anchorMin.x, 0.75f, 1e-5f);
    EXPECT_EQ(align->localizedLanguage, LanguageDir::LeftToRight);
}

TEST_F(InhouseLocalizerTest, ObjectLayoutAndActivationOnlyLocalizers) {
    GameObject* english = GameObject::Create("English");
    GameObject* arabic = GameObject::Create("Arabic");
    auto* objects = GameObject::Create("Objects")->AddComponent<GameObjectLocalizer>();
    objects->list = {{english, LanguageCode::EN}, {arabic, LanguageCode::AR}, {nullptr, LanguageCode::HI}};
    objects->gameObject()->SetActive(false);
    objects->gameObject()->SetActive(true);

    CanvasText* followed = AddText("Followed", "1");
    followed->gameObject()->AddComponent<UITextLocalizeLayout>();
    CanvasText* once = AddText("Once", "2");
    once->gameObject()->AddComponent<LocalizeLayout>();

    struct Case {
        LanguageCode code;
        bool english, arabic;
        TextAnchor followed, once;
    } cases[] = {
        {LanguageCode::EN, true, false, TextAnchor::UpperLeft, TextAnchor::UpperLeft},
        {LanguageCode::HI, false, false, TextAnchor::UpperLeft, TextAnchor::UpperLeft},
        {LanguageCode::AR, false, true, TextAnchor::UpperRight, TextAnchor::UpperLeft},
    };
    for (const Case& c : cases) {
        Switch(c.code);
        EXPECT_EQ(english->activeSelf(), c.english);
        EXPECT_EQ(arabic->activeSelf(), c.arabic);
        EXPECT_EQ(followed->alignment, c.followed);
        EXPECT_EQ(once->alignment, c.once);
        EXPECT_EQ(followed->text, "1");
    }
    // LocalizeLayout applies on its next activation.
    once->gameObject()->SetActive(false);
    once->gameObject()->SetActive(true);
    EXPECT_EQ(once->alignment, TextAnchor::UpperRight);
}

TEST_F(InhouseLocalizerTest, MissingPartLogsOnceWithThePath) {
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<UITextLocalizer>();
    bare->AddComponent<UIImageLocalizer>();
    bare->AddComponent<TextureLocalizer>();
    Switch(LanguageCode::AR);
    RunFrames(2);
    bare->SetActive(false);
    bare->SetActive(true);
    EXPECT_EQ(log.CountContaining("UITextLocalizer : no text on /Bare"), 1);
    EXPECT_EQ(log.CountContaining("UIImageLocalizer : no image on /Bare"), 1);
    EXPECT_EQ(log.CountContaining("TextureLocalizer : no mesh renderer on /Bare"), 1);
}

} // namespace
