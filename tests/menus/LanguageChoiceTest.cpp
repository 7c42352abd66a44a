/*
 * Drives the language chooser through its uses: the first scene of a start, a matching of the
 * device language, a scrolling list with previews, and a window opened from the profile. A choice
 * ends up in the stored language, which Translations reads back, and in a static selected button
 * that marks what the player sees. Continuing from the start scene also stores a flag for the
 * current game version, which decides whether the next start shows the chooser. That stored and
 * static state outlasts a scene, so the tests reset what they depend on.
 */
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "content/Content.h"
#include "content/LanguageContent.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "menus/CheckLanguage.h"
#include "menus/LanguageButton.h"
#include "menus/SelectLanguageGui.h"
#include "ui/ChangeLanguageButton.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

// Runs the chooser either from its registered scene or from a small set of buttons built in code,
// when a test needs groups or a particular choice of languages.
class LanguageChoiceTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The version belongs to the name of the stored flag and one test changes it, so the
        // configuration is renewed before and after each test.
        GameConfig::Reset();
        content::RegisterLanguageContent();
        // Plain target scenes, enough to see where the chooser goes and to open it from the
        // profile.
        AddScene("SplashScene");
        AddScene("ProfileScene");
    }
    void TearDown() override {
        GameConfig::Reset();
        MenusFixture::TearDown();
    }
    // Loads the chooser's scene as a game start would. The two frames leave it time to move on by
    // itself, in which case the result is null and another scene is active.
    SelectLanguageGui* StartChooser() {
        LoadNow("SelectLanguage");
        RunFrames(2);
        return SelectLanguageGui::Instance.get();
    }
    // False also when the button or its marker does not exist, so a negative check alone does not
    // prove that the button is there.
    static bool Marked(const std::string& button) {
        auto* go = FindNamed(button);
        auto* b = go ? go->GetComponent<LanguageButton>() : nullptr;
        return b && b->selected && b->selected->gameObject()->activeSelf();
    }
    // A chooser made in code: single buttons, then a group of the given members.
    SelectLanguageGui* MakeChooser(const std::vector<LanguageCode>& singles, const std::vector<LanguageCode>& group) {
        // Everything hangs below this root, so destroying it removes the whole chooser before the
        // next one is built.
        auto* root = engine::GameObject::Create("chooser");
        auto* gui = root->AddComponent<SelectLanguageGui>();
        auto add = [&](const std::string& name, LanguageCode code, const std::vector<LanguageCode>& members) {
            auto* go = engine::GameObject::Create(name);
            go->transform()->SetParent(root->transform(), false);
            auto* marker = engine::GameObject::Create(name + "_marker");
            marker->transform()->SetParent(go->transform(), false);
            auto* button = go->AddComponent<LanguageButton>();
            button->selected = marker->AddComponent<UITextureDynamic>();
            button->language = code;
            button->languages = members;
            gui->buttons.push_back(button);
        };
        for (auto code : singles) add(LanguageName(code), code, {});
        // A group has no language of its own, which the code N stands for, and carries its members
        // in a list instead.
        if (!group.empty()) add("group", LanguageCode::N, group);
        // The buttons are complete and listed before this first frame, so the chooser finds them
        // all when it starts.
        RunFrames(1);
        return gui;
    }
};

TEST_F(LanguageChoiceTest, TheLaunchSceneIsTheGate) {
    content::RegisterAll();
    EXPECT_EQ(content::FirstScene(), "SelectLanguage");
}

TEST_F(LanguageChoiceTest, AFirstStartShowsTheChooserAndContinueStoresTheFlag) {
    auto* gui = StartChooser();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(ActiveScene(), "SelectLanguage");
    ASSERT_TRUE(gui->continueButton);
    EXPECT_TRUE(gui->continueButton->activeSelf());

    // Continuing without a choice falls back to English, marks its button and stores the flag.
    Tap(gui->continueButton.get());
    EXPECT_TRUE(debugLog.Has("No Language selected"));
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::EN);
    EXPECT_TRUE(Marked("EN"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LanguageSelected" + GameConfig::bundleVersion()), 1);
    // The scene changes in the frame after the tap, not within it.
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "SplashScene");

    // The next start goes straight on; a new version asks again.
    StartChooser();
    EXPECT_EQ(ActiveScene(), "SplashScene");
    EXPECT_FALSE(SelectLanguageGui::Instance);
    // Another version gives another flag name, for which nothing is stored, so the chooser stays
    // open again.
    GameConfig::Instance().mBundleVersion = "99.0";
    StartChooser();
    EXPECT_EQ(ActiveScene(), "SelectLanguage");
    EXPECT_TRUE(SelectLanguageGui::Instance);
}

TEST_F(LanguageChoiceTest, TheDeviceLanguageFindsItsButtonOrGroup) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Danish);
    struct Case {
        std::vector<LanguageCode> singles, group;
        std::string chosen;   // "" when none
    };
    // Danish is offered first both as a single button and in a group, where the single one wins,
    // then only in a group, and last not at all.
    const Case cases[] = {
        {{LanguageCode::EN, LanguageCode::DA}, {LanguageCode::DA, LanguageCode::DE}, "DA"},
        {{LanguageCode::EN}, {LanguageCode::DE, LanguageCode::DA}, "group"},
        {{LanguageCode::EN, LanguageCode::ES}, {}, ""},
    };
    for (const auto& c : cases) {
        // The selection is static and would otherwise carry over from the case before, which would
        // hide that the last case chooses nothing.
        SelectLanguageGui::selectedLanguage = nullptr;
        auto* gui = MakeChooser(c.singles, c.group);
        debugLog.Clear();
        gui->selectSystemLanguage();
        const std::string chosen = SelectLanguageGui::selectedLanguage ? SelectLanguageGui::selectedLanguage->gameObject()->name() : "";
        EXPECT_EQ(chosen, c.chosen);
        if (c.chosen.empty()) {
            EXPECT_TRUE(debugLog.Has("Can not find language gui for DA"));
        } else {
            // Choosing a group still sets the member that matched, DA, and not the group's own
            // code N.
            EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::DA);
        }
        if (c.chosen == "group") {
            EXPECT_TRUE(debugLog.Has("Group language found"));
        }
        engine::Destroy(gui->gameObject());
        // The old chooser must be gone before the next round makes its own.
        RunFrames(1);
    }
}

TEST_F(LanguageChoiceTest, NoLanguageMarksEnglish) {
    // A stored 0 reads back as N, as the next line confirms, so the chooser opens with no language
    // set.
    engine::PlayerPrefs::SetInt("Language", 0);
    ASSERT_EQ(Translations::CurrentLanguage(), LanguageCode::N);
    StartChooser();
    EXPECT_TRUE(Marked("EN"));
    EXPECT_FALSE(Marked("AR"));
}

TEST_F(LanguageChoiceTest, ScrollingPreviewsEachLanguageAndAGroupKeepsTheCurrentOne) {
    auto* gui = StartChooser();
    auto* carousel = FindNamed("languages")->GetComponent<UIGridSelected>();
    ASSERT_NE(carousel, nullptr);
    // Moving the list to a button is enough to switch the language; no tap is needed.
    carousel->SetSelected(FindNamed("AR"));
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::AR);
    carousel->SetSelected(FindNamed("ES"));
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::ES);

    auto* group = engine::GameObject::Create("ZH");
    group->transform()->SetParent(carousel->transform(), false);
    auto* button = group->AddComponent<LanguageButton>();
    // Only the members are set. The button's own language stays none, so there is no single
    // language to preview and both the current and the stored one remain ES.
    button->languages = {LanguageCode::ZH_CN, LanguageCode::ZH_TW};
    gui->buttons.push_back(button);
    carousel->SetSelected(group);
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::ES);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language"), static_cast<int>(LanguageCode::ES));
    // A tap on the group does not change the language either, but it is logged.
    Tap(group);
    EXPECT_TRUE(debugLog.Has("button language is none"));
    EXPECT_EQ(Translations::CurrentLanguage(), LanguageCode::ES);

    // A tap on a single button chooses it.
    Tap(FindNamed("AR"));
    EXPECT_EQ(SelectLanguageGui::selectedLanguage.get(), FindNamed("AR")->GetComponent<LanguageButton>());
    EXPECT_TRUE(Marked("AR"));
    EXPECT_FALSE(Marked("EN"));
}

TEST_F(LanguageChoiceTest, FromTheProfileAChoiceSwitchesAndCloses) {
    LoadNow("ProfileScene");
    auto* flagObject = engine::GameObject::Create("flagButton");
    auto* flag = flagObject->AddComponent<UITextureDynamic>();
    flagObject->AddComponent<ChangeLanguageButton>();
    // The chooser has a button for AR but none for DE. Both switch the language and close the
    // window, while the missing button is only logged.
    for (const auto code : {LanguageCode::AR, LanguageCode::DE}) {
        GuiManager::SetGui("select_language_gui", "");
        RunFrames(1);
        auto* gui = SelectLanguageGui::Instance.get();
        ASSERT_NE(gui, nullptr);
        // There is no next scene to continue to from the profile, so the button is hidden and the
        // choice itself closes the window.
        EXPECT_FALSE(gui->continueButton->activeSelf());
        gui->SetLanguage(code);
        EXPECT_EQ(Translations::CurrentLanguage(), code);
        EXPECT_EQ(GuiManager::ElementsCount(), 0);
        // Lets the closed window go before the loop opens it again.
        RunFrames(1);
    }
    // DE was set last but has no button to take a picture from, so the flag still shows the choice
    // before it.
    EXPECT_EQ(flag->File(), "flag_ar") << "the chooser's choice is on the button's own picture";
    EXPECT_TRUE(debugLog.Has("not able to find button of code DE"));
}

} // namespace
