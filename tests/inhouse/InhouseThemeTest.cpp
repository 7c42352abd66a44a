/*
 * Checks theming that builds resource names from theme, language and location, loads sprites,
 * textures or sounds by them, and reloads graphics when theme or language changes. The tests
 * register assets under names such as Default/EN/ui, choose a theme and a language, then load
 * through a link or a themed component and compare the result. Theme, language and registered
 * assets are global state, so each step in a test builds on the ones before it. Tracing loaders
 * record which names a lookup asks for, and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/CanvasButton.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRawImage.h"
#include "engine/canvas/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "inhouse/AssetLink.h"
#include "inhouse/GraphicTheme.h"
#include "inhouse/ThemeController.h"
#include "InhouseUiFixture.h"

using namespace engine;
using namespace QVStandardExt::Theme;
using namespace QVStandardExt::Theme::Links;

namespace {

// Counts its loads.
class CountingImageTheme : public ImageTheme {
public:
    int loads = 0;
    // Counts before the base class loads, so a load that finds nothing is counted too.
    void doLoad() override {
        ++loads;
        ImageTheme::doLoad();
    }
};

class InhouseThemeTest : public InhouseUiFixture {
protected:
    void SetUp() override {
        InhouseUiFixture::SetUp();
        Table();
        // The event belongs to the class and not to an object, so changes made through the
        // controller are counted as well.
        tokens.push_back(GraphicTheme::OnThemeChanged.Subscribe([this] { ++themeChanges; }));
    }
    // Names looked up, in order; nothing is found there.
    void Trace(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The loader notes its name and returns null, which sends the lookup on to the next
            // place. It holds its own copy of the name because it runs after the loop has ended.
            // Registering the same name again replaces it, and that name then no longer shows up
            // in tried.
            engine::Resources::RegisterAsset(name, [this, name]() -> std::shared_ptr<Asset> {
                tried.push_back(name);
                return nullptr;
            });
            traced.push_back(name);
        }
    }
    void TearDown() override {
        // The loaders hold this, so they must be out of the global registry before the fixture is
        // destroyed; one left behind would write into a dead object.
        for (const std::string& name : traced) engine::Resources::RegisterAsset(name, nullptr);
        InhouseUiFixture::TearDown();
    }
    // A sheet of sprites with the given names over one texture.
    static std::shared_ptr<SpriteSheet> Sheet(const std::vector<std::string>& names) {
        // All sprites share one rect and one texture, so only the name and the pointer tell them
        // apart.
        auto sheet = std::make_shared<SpriteSheet>();
        auto texture = std::make_shared<Texture2D>(8, 8);
        for (const std::string& n : names) {
            auto s = Sprite::Create(texture, Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f));
            s->SetName(n);
            sheet->sprites.push_back(s);
        }
        return sheet;
    }
    // tried lists what lookups asked for and is cleared between checks; traced lists what TearDown
    // has to take out of the registry.
    std::vector<std::string> tried, traced;
    int themeChanges = 0;
    std::vector<EventToken> tokens;
};

TEST_F(InhouseThemeTest, LookupsFallBackInOrder) {
    GraphicTheme::SetCurrent("Fancy");
    Localization::Instance()->SetCurrentLanguage(LanguageCode::AR);
    // Within a theme the language folder comes before the plain one, and the current theme comes
    // before the default. EN, the default language, is tried under the default theme only.
    const std::vector<std::string> order = {"Fancy/AR/icons/sheet", "Fancy/icons/sheet", "Default/AR/icons/sheet",
                                            "Default/EN/icons/sheet", "Default/icons/sheet"};
    Trace(order);
    // The first argument is the sprite's name within the sheet, the second the location of the
    // sheet.
    SpriteLink link("play", "icons/sheet");
    EXPECT_EQ(link.Load(), nullptr);
    EXPECT_EQ(tried, order);

    // A sheet without the name is not a find; the first sheet that has it wins.
    engine::Resources::RegisterAsset("Fancy/icons/sheet", [] { return Sheet({"other"}); });
    auto wanted = Sheet({"other", "play"});
    engine::Resources::RegisterAsset("Default/EN/icons/sheet", [wanted] { return wanted; });
    tried.clear();
    EXPECT_EQ(link.Load(), wanted->sprites[1]);
    // Fancy/icons/sheet was asked too, but its tracer has been replaced, so it leaves no entry.
    // The search ends at Default/EN, before the plain Default place.
    EXPECT_EQ(tried, (std::vector<std::string>{"Fancy/AR/icons/sheet", "Default/AR/icons/sheet"}));

    // Without fallback only the first place is tried; the explicit forms.
    tried.clear();
    EXPECT_EQ(AssetLink::GetAsset<Sprite>("play", "icons/sheet", false, "", ""), nullptr);
    EXPECT_EQ(tried, std::vector<std::string>{"Fancy/AR/icons/sheet"});
    // The name x plays no part in the path, and ~ as the language leaves out the language folder.
    EXPECT_EQ(AssetLink::getThemedLocation("x", "a/b", "Night", "~"), "Night/a/b");
    EXPECT_EQ(AssetLink::getThemedLocation("x", "a/b", "", "HI"), "Fancy/HI/a/b");
    EXPECT_EQ(GraphicTheme::DefaultThemeAndLanguage(), "Default/EN");
}

TEST_F(InhouseThemeTest, TexturesSoundsAndOtherTypes) {
    auto picture = std::make_shared<Texture2D>(4, 4);
    // Registered at the last place of the search only, so it is found after the more specific
    // names have failed.
    RegisterAsset("Default/bg", picture);
    EXPECT_EQ(TextureLink("", "bg").Load(), picture);

    GraphicTheme::SetCurrent("Fancy");
    Trace({"Fancy/EN/click", "Default/click"});
    // A sound that is not found gives the shared empty clip of one sample, so callers get an
    // object and not null.
    const auto clip = AudioClipLink("", "click").Load();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, AudioClipLink::EmptyAudioClip());
    EXPECT_EQ(clip->name(), "EmptyAudioClip");
    EXPECT_EQ(clip->samples(), 1);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 1024);
    EXPECT_EQ(tried, std::vector<std::string>{"Fancy/EN/click"});   // a sound never falls back

    // The lookup has no handling for fonts: it returns null and logs the type's name.
    EXPECT_EQ((AssetLink::GetAsset<Font>("f", "fonts/main", true, "", "")), nullptr);
    EXPECT_EQ(log.CountContaining("Unhandled type : Font"), 1);

    EXPECT_TRUE(AssetLink("a", "b") == AssetLink("a", "b"));
    EXPECT_FALSE(AssetLink("a", "b") == AssetLink("a", "c"));
}

TEST_F(InhouseThemeTest, NamesThatWouldLeaveTheResourceFolderAreRefused) {
    // These cover parent steps at the start and in the middle, an absolute path, a backslash, a
    // drive letter, an empty segment and a single-dot segment.
    for (const char* bad : {"../secret", "a/../../b", "/etc/x", "a\\b", "C:/x", "a//b", "./a"})
        EXPECT_FALSE(AssetLink::IsSafeLocation(bad)) << bad;
    EXPECT_TRUE(AssetLink::IsSafeLocation("Default/AR/icons/sheet"));
    // The location bg passes by itself; it is the theme read from the preferences that makes the
    // name ../../outside/EN/bg. The check therefore has to see the complete name.
    PlayerPrefs::SetString(GraphicTheme::ThemePresKey, "../../outside");
    EXPECT_EQ(TextureLink("", "bg").Load(), nullptr);
    EXPECT_TRUE(log.Contains("AssetLink : refused resource location ../../outside/EN/bg"));
}

TEST_F(InhouseThemeTest, CurrentThemeAndTheSet) {
    EXPECT_EQ(GraphicTheme::Current(), "Default");
    // Setting the theme already in force raises no event.
    GraphicTheme::SetCurrent("Default");
    EXPECT_EQ(themeChanges, 0);
    GraphicTheme::SetCurrent("Fancy");
    EXPECT_EQ(themeChanges, 1);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentTheme"), "Fancy");
    GraphicTheme::SetCurrent("Fancy");
    EXPECT_EQ(themeChanges, 1);

    // With the stored choice gone, the current theme falls back to the first of the available
    // ones, here Night.
    PlayerPrefs::DeleteKey("CurrentTheme");
    Register("GraphicThemeSet", R"({"AvailableThemes":["Night","Day"]})");
    EXPECT_EQ(GraphicTheme::ThemeDefaultValue(), "Night");
    EXPECT_EQ(GraphicTheme::Current(), "Night");
}

TEST_F(InhouseThemeTest, ChangeThemeIsLimitedToOnceASecond) {
    auto* controller = ThemeController::Instance();
    EXPECT_EQ(controller->gameObject()->name(), "ThemeController");
    EXPECT_EQ(ThemeController::Instance(), controller);
    int pre = 0;
    auto token = controller->onPreThemeChanged.Subscribe([&] { ++pre; });

    RunSeconds(0.5);
    controller->changeTheme("Fancy");   // the first second: at once, without the pre-event
    EXPECT_EQ(GraphicTheme::Current(), "Fancy");
    EXPECT_EQ(pre, 0);
    // Counted from the first step, the calls come at 0.5, 2.0, 2.5 and 3.1 s. The one at 2.5 s is
    // only 0.5 s after the last change and is dropped; the one at 3.1 s is 1.1 s after it and goes
    // through. The pre-event comes twice but the theme changes three times, because the first
    // change skips it.
    RunSeconds(1.5);
    controller->changeTheme("Default");
    RunSeconds(0.5);
    controller->changeTheme("Fancy");   // dropped
    EXPECT_EQ(GraphicTheme::Current(), "Default");
    EXPECT_EQ(pre, 1);
    RunSeconds(0.6);
    controller->changeTheme("Fancy");
    EXPECT_EQ(GraphicTheme::Current(), "Fancy");
    EXPECT_EQ(pre, 2);
    EXPECT_EQ(controller->nextThemeValue, "Fancy");
    controller->changeTheme("Fancy");   // the current theme: nothing
    EXPECT_EQ(pre, 2);
    EXPECT_EQ(themeChanges, 3);

    // The language's pre-change is relayed.
    int languages = 0;
    auto relay = controller->onPreLanguageChanged.Subscribe([&] { ++languages; });
    Localization::Instance()->SetCurrentLanguage(LanguageCode::AR);
    EXPECT_EQ(languages, 1);
}

TEST_F(InhouseThemeTest, GraphicsReloadOncePerChangeAndSwitchAllReachesInactiveOnes) {
    // Both sheets use the same sprite name, so comparing pointers shows which theme was loaded.
    auto day = Sheet({"icon"}), night = Sheet({"icon"});
    RegisterAsset("Default/EN/ui", day);
    RegisterAsset("Fancy/EN/ui", night);
    auto* img = AddImage("Icon", {20, 20}, {}, Color::white());
    auto* theme = img->gameObject()->AddComponent<CountingImageTheme>();
    theme->sprite = SpriteLink("icon", "ui");
    // The link is set only after the component was added, so the first load is made by hand.
    theme->doLoad();
    EXPECT_EQ(img->sprite, day->sprites[0]);
    // If each activation added another subscription, the next theme change would load several
    // times instead of once.
    for (int i = 0; i < 3; ++i) {
        img->gameObject()->SetActive(false);
        img->gameObject()->SetActive(true);
    }
    // Taken after the switching on and off, so that loads caused by it do not count.
    const int before = theme->loads;
    GraphicTheme::SetCurrent("Fancy");
    EXPECT_EQ(theme->loads, before + 1);
    EXPECT_EQ(img->sprite, night->sprites[0]);
    // Fancy/AR/ui, Fancy/ui and Default/AR/ui hold nothing, and Fancy/EN/ui is not among the
    // places tried for AR, so the search ends at Default/EN/ui, the day sheet.
    Localization::Instance()->SetCurrentLanguage(LanguageCode::AR);   // nothing for AR: the default theme's EN
    EXPECT_EQ(theme->loads, before + 2);
    EXPECT_EQ(img->sprite, day->sprites[0]);
    Localization::Instance()->SetCurrentLanguage(LanguageCode::EN);

    // While inactive the graphic misses the theme change: the count does not rise and the night
    // sprite stays until doSwitchAll.
    img->gameObject()->SetActive(false);
    GraphicTheme::SetCurrent("Default");
    EXPECT_EQ(theme->loads, before + 3);   // the language change back
    EXPECT_EQ(img->sprite, night->sprites[0]);
    GraphicTheme::doSwitchAll();
    EXPECT_EQ(img->sprite, day->sprites[0]);

    // Cleaning leaves a placeholder, not null: a sprite 1 pixel wide with its pivot in the middle,
    // cut from the shared empty texture.
    theme->doClean();
    const auto empty = img->sprite;
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->texture(), GraphicTheme::EmptyTexture());
    EXPECT_EQ(empty->rect().width, 1.0f);
    EXPECT_EQ(empty->pivot().x, 0.5f);
    EXPECT_EQ(empty->pixelsPerUnit(), 100.0f);
}

TEST_F(InhouseThemeTest, EmptyPictureAndSelectableAndRawThemes) {
    const auto texture = GraphicTheme::EmptyTexture();
    ASSERT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->filterMode, FilterMode::Point);
    // In rows of 4 pixels, indexes 0, 1, 4 and 5 form a 2 by 2 block in one corner; the other 16 -
    // 4 = 12 pixels are fully transparent.
    const Color32 cyan = texture->GetPixels32()[0], magenta = texture->GetPixels32()[1],
                  yellow = texture->GetPixels32()[4], white = texture->GetPixels32()[5];
    EXPECT_EQ(cyan, Color32(Color(0, 1, 1, 0.2f)));
    EXPECT_EQ(magenta, Color32(Color(1, 0, 1, 0.2f)));
    EXPECT_EQ(yellow, Color32(Color(1, 1, 0, 0.2f)));
    EXPECT_EQ(white, Color32(Color(1, 1, 1, 0.2f)));
    int transparent = 0;
    for (const Color32& c : texture->GetPixels32()) transparent += c == Color32(0, 0, 0, 0) ? 1 : 0;
    EXPECT_EQ(transparent, 12);
    std::vector<Rect> cut;
    // The rect can differ from call to call, so forty calls gather the distinct positions, and
    // exactly four must turn up.
    for (int i = 0; i < 40; ++i) {
        const Rect r = GraphicTheme::EmptySprite()->rect();
        if (std::find_if(cut.begin(), cut.end(), [&](const Rect& c) { return c.x == r.x && c.y == r.y; }) == cut.end())
            cut.push_back(r);
    }
    EXPECT_EQ(cut.size(), 4u);

    auto sheet = Sheet({"hover", "down"});
    RegisterAsset("Default/EN/buttons", sheet);
    auto* button = AddImage("Button", {20, 20}, {}, Color::white())->gameObject()->AddComponent<CanvasButton>();
    auto keep = Sheet({"kept"})->sprites[0];
    button->spriteState.disabledSprite = keep;
    button->spriteState.selectedSprite = keep;
    auto* selectable = button->gameObject()->AddComponent<SelectableTheme>();
    // The links stand for highlighted, pressed and disabled. The sheet has no sprite called off,
    // so loading keeps the disabled sprite that was there, and also the selected one, for which no
    // link is given.
    selectable->spriteState = {SpriteLink("hover", "buttons"), SpriteLink("down", "buttons"), SpriteLink("off", "buttons")};
    selectable->doLoad();
    EXPECT_EQ(button->spriteState.highlightedSprite, sheet->sprites[0]);
    EXPECT_EQ(button->spriteState.pressedSprite, sheet->sprites[1]);
    EXPECT_EQ(button->spriteState.disabledSprite, keep);
    EXPECT_EQ(button->spriteState.selectedSprite, keep);
    // Only the two sprites the theme replaced get the placeholder; the disabled sprite it could
    // not load stays as it was.
    selectable->doClean();
    EXPECT_EQ(button->spriteState.highlightedSprite->texture(), texture);
    EXPECT_EQ(button->spriteState.pressedSprite->texture(), texture);
    EXPECT_EQ(button->spriteState.disabledSprite, keep);

    auto picture = std::make_shared<Texture2D>(4, 4);
    RegisterAsset("Default/EN/bg", picture);
    auto* raw = AddRect("Raw", {10, 10})->gameObject()->AddComponent<CanvasRawImage>();
    auto* rawTheme = raw->gameObject()->AddComponent<RawImageTheme>();
    rawTheme->sprite = TextureLink("", "bg");
    rawTheme->doLoad();
    EXPECT_EQ(raw->texture, picture);
    // A raw image shows a texture directly, so it gets the empty texture itself and not a sprite
    // cut from it.
    rawTheme->doClean();
    EXPECT_EQ(raw->texture, texture);

    // A themed graphic without its graphic logs once.
    auto* bare = GameObject::Create("Bare")->AddComponent<ImageTheme>();
    // Load and clean both find no image, yet the message with the object's path is expected once.
    bare->doLoad();
    bare->doClean();
    EXPECT_EQ(log.CountContaining("ImageTheme : no image on /Bare"), 1);
}

} // namespace
