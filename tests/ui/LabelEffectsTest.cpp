// Label and picture effects (typewriter, fixed alpha, delayed fade, one-time hint, fading
// picture, slide show) and the language buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EncryptedPlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/UiTestRig.h"
#include "tests/ui/GuiManagerFixture.h"
#include "ui/ChangeLanguageButton.h"
#include "ui/CycleImages.h"
#include "ui/FadeOutLabel.h"
#include "ui/FadeOutTexture.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"
#include "ui/UILabelAlpha.h"
#include "ui/UILabelAnimated.h"
#include "ui/UILabelFade.h"
#include "ui/UITextureDynamic.h"

using engine::GameObject;

namespace {

// Adds the two screens the language buttons work with and a UI rig under which the tests build
// their widgets. Box and Tap share one x, counted from the middle of the screen: a box at 300 is
// pressed by a touch at 940, 360.
class LabelEffects : public GuiManagerFixture {
protected:
    void SetUp() override {
        GuiManagerFixture::SetUp();
        for (const char* screen : {"ProfilePage(Clone)", "select_language_gui"}) AddScreen(screen);
        ui = std::make_unique<uitest::Scene>();
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        // The rig goes before the base teardown, while the engine its objects live in is still up.
        // The language is static and would otherwise carry over into the next test.
        ui.reset();
        Translations::SetCurrentLanguage(LanguageCode::EN);
        GuiManagerFixture::TearDown();
    }
    GameObject* Box(const std::string& name, float x) {
        return uitest::Scene::Button(ui->root, name, {x, 0, 0}, {100, 100}, 1)->gameObject();
    }
    void Tap(float x) {
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f, engine::TouchPhase::Began)});
        RunFrames(1);
        // Press and release get a frame each, so that the input handling sees the touch begin
        // before it ends.
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f, engine::TouchPhase::Ended)});
        RunFrames(1);
        engine::Input::SetTouches({});
    }
    // A typewriter label that has not started yet (set up while off).
    UILabelAnimated* Typewriter(const std::string& text, int cps, float restart = 0.0f) {
        auto* go = uitest::Scene::Child(ui->root, "Typed", {}, {1, 1, 1});
        // Speed, restart time and text are in place before the object is first active. Tests that
        // leave it off set timeSinceStart and call Set themselves, so no running frame disturbs
        // the time.
        go->SetActive(false);
        go->AddComponent<engine::UILabel>();
        auto* typed = go->AddComponent<UILabelAnimated>();
        typed->CPS = cps;
        typed->timeToRestart = restart;
        typed->Text(text);
        return typed;
    }
    static std::string Shown(UILabelAnimated* typed) { return typed->gameObject()->GetComponent<engine::UILabel>()->text(); }

    std::unique_ptr<uitest::Scene> ui;
};

TEST_F(LabelEffects, TypewriterRoundsHalvesToEven) {
    auto* typed = Typewriter("abcdefgh", 4);
    // At 4 characters a second these times give 1.5, 2.5, 3.5 and 0 characters. Halves go to the
    // even neighbour, so 2.5 shows 2 where ordinary rounding would show 3.
    for (auto [seconds, count] : {std::pair{0.375f, 2u}, std::pair{0.625f, 2u}, std::pair{0.875f, 4u}, std::pair{0.0f, 0u}}) {
        typed->timeSinceStart = seconds;
        typed->Set();
        EXPECT_EQ(Shown(typed).size(), count) << seconds;
    }
}

TEST_F(LabelEffects, TypewriterRevealsRestartsAndIgnoresTheSameText) {
    // Ten characters at 5 a second take 2 s, and the restart time of 2 s keeps the whole text
    // until 4 s. The checks fall at about 1.7, 2.1, 3.9 and 4.2 s, on either side of both limits.
    auto* typed = Typewriter("0123456789", 5, 2.0f);
    typed->gameObject()->SetActive(true);
    RunGameSeconds(1.7);
    EXPECT_EQ(Shown(typed), "01234567") << "8.5 characters round to 8";
    RunGameSeconds(0.4);
    EXPECT_EQ(Shown(typed), "0123456789") << "whole from 2 s";
    RunGameSeconds(1.8);
    EXPECT_EQ(Shown(typed), "0123456789") << "kept whole until 4 s";
    RunGameSeconds(0.3);
    EXPECT_LT(Shown(typed).size(), 3u) << "typed again after 4 s";

    RunGameSeconds(1.0);
    // About 1.2 s into the second round the time is well above zero, so a restart by the same text
    // would show.
    const float before = typed->timeSinceStart;
    typed->Text("0123456789");
    EXPECT_EQ(typed->timeSinceStart, before) << "the same text does not restart";
    typed->Text("0123456789 and more");
    EXPECT_EQ(typed->timeSinceStart, 0.0f);
    RunFrames(1);
    EXPECT_LT(Shown(typed).size(), 2u);
}

// Text written into the label by anything else is replaced by the reveal's next showing.
TEST_F(LabelEffects, TypewriterReplacesTextWrittenIntoItsLabel) {
    // The written texts are the full text, a foreign one and an empty one. Each must give way to
    // the two characters due at 0.5 s, whether Set runs on the label or the static Refresh is
    // called.
    struct Case { const char* written; bool refresh; };
    for (const Case c : {Case{"abcdefgh", false}, Case{"abcdefgh", true}, Case{"other", false}, Case{"", true}}) {
        SCOPED_TRACE(std::string(c.written) + (c.refresh ? " / Refresh" : " / Set"));
        auto* typed = Typewriter("abcdefgh", 4);
        typed->gameObject()->SetActive(true);
        typed->timeSinceStart = 0.5f;
        typed->Set();
        ASSERT_EQ(Shown(typed), "ab");
        typed->gameObject()->GetComponent<engine::UILabel>()->SetText(c.written);
        if (c.refresh) UILabelAnimated::Refresh();
        else typed->Set();
        EXPECT_EQ(Shown(typed), "ab");
        // Refresh takes no label, so the typewriter of this round is removed before the next one
        // is made.
        engine::DestroyImmediate(typed->gameObject());
    }
}

TEST_F(LabelEffects, TypewriterCountsCharactersNotBytes) {
    auto* typed = Typewriter("\xC3\xA9t\xC3\xA9", 1);   // "été"
    // Two characters are due after 2 s, and they take three bytes because the accented letter has
    // two. Counting bytes would show the first letter alone.
    typed->timeSinceStart = 2.0f;
    typed->Set();
    EXPECT_EQ(Shown(typed), "\xC3\xA9t");
}

TEST_F(LabelEffects, DelayedFadeRestartsWhiteAndFadesAfterItsDelay) {
    auto* go = uitest::Scene::Child(ui->root, "Fading", {}, {1, 1, 1});
    auto* label = go->AddComponent<engine::UILabel>();
    auto* fade = go->AddComponent<UILabelFade>();
    fade->fadeTime = 1.0f;
    fade->fadeSpeed = 0.5f;
    fade->fadeColor = engine::Color(1, 0, 0, 0);
    // A colour that is neither white nor the fade's target, so the white seen next can only come
    // from StartFade.
    label->SetColor(engine::Color(0, 0, 1, 0.2f));
    fade->StartFade();
    EXPECT_EQ(label->color(), engine::Color::white());
    RunGameSeconds(0.9);
    EXPECT_EQ(label->color(), engine::Color::white());
    EXPECT_EQ(go->GetComponent<engine::TweenColor>(), nullptr);
    // Now at 1.7 s: the delay of 1 s and the fade of 0.5 s are both over. fadeSpeed is thus a
    // duration, and a larger value fades more slowly.
    RunGameSeconds(0.8);
    EXPECT_EQ(label->color(), engine::Color(1, 0, 0, 0));
    EXPECT_EQ(go->GetComponent<engine::TweenColor>()->method, engine::UITweener::Method::EaseOut);

    // A restart mid-fade drops the running fade and waits the whole delay again.
    fade->StartFade();
    // The fade began at 1.0 s and is still running at 1.2 s, so the next StartFade meets a live
    // tween.
    RunGameSeconds(1.2);
    fade->StartFade();
    EXPECT_EQ(go->GetComponent<engine::TweenColor>(), nullptr);
    EXPECT_EQ(label->color(), engine::Color::white());
    RunGameSeconds(0.9);
    EXPECT_EQ(label->color(), engine::Color::white());
}

TEST_F(LabelEffects, FixedAlphaHoldsTheWidgetsSecondFactor) {
    auto* go = uitest::Scene::Child(ui->root, "Dim", {}, {1, 1, 1});
    auto* label = go->AddComponent<engine::UILabel>();
    go->AddComponent<UILabelAlpha>()->Alpha = 0.25f;
    RunFrames(1);
    EXPECT_EQ(label->alphaFactor(), 0.25f);
    // Another writer changes the factor, and the component has to win it back within a frame.
    label->SetAlphaFactor(1.0f);
    RunFrames(1);
    EXPECT_EQ(label->alphaFactor(), 0.25f) << "set again each frame";
}

class OneTimeHint : public LabelEffects {
protected:
    // The hint (a pressable box with its label) and its fading label, set up while off.
    FadeOutLabel* MakeHint() {
        holder = Box("Hint", 0);
        holder->SetActive(false);
        // The label hangs under the root and not under the holder, so switching the holder off
        // does not hide it by itself. Where a test sees it go inactive, the hint has done that.
        hintText = uitest::Scene::Child(ui->root, "HintText", {}, {1, 1, 1});
        hintText->AddComponent<engine::UILabel>();
        hintText->AddComponent<UILabelAnimated>()->CPS = 50;
        auto* hint = holder->AddComponent<FadeOutLabel>();
        hint->prefKey = "Tut_Test";
        hint->target = hintText;
        hint->fadeTime = 2.0f;
        hint->fadeSpeed = 0.5f;
        hint->fadeColor = engine::Color(1, 1, 1, 0);
        return hint;
    }
    float Alpha() const { return hintText->GetComponent<engine::UILabel>()->color().a; }
    bool Typing() const { return hintText->GetComponent<UILabelAnimated>()->enabled(); }

    GameObject* holder = nullptr;
    GameObject* hintText = nullptr;
};

TEST_F(OneTimeHint, FadesAfterItsDelayOrOnAPressAndStaysGoneAfterAReload) {
    auto* hint = MakeHint();
    holder->SetActive(true);
    EXPECT_TRUE(hintText->activeSelf());
    // The delay ends at 2.0 s and the fade at 2.5 s, so 1.9 s shows the label untouched and 2.6 s
    // shows it fully faded.
    RunGameSeconds(1.9);
    EXPECT_EQ(Alpha(), 1.0f);
    RunGameSeconds(0.7);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(hint->showedBefore, 1);
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("Tut_Test"), 1);
    EXPECT_FALSE(Typing()) << "the finished fade stops the typing";
    EXPECT_TRUE(hintText->activeSelf()) << "the faded hint stays in place";

    // Within the scene it comes back once more when enabled again, and fades again.
    holder->SetActive(false);
    EXPECT_FALSE(hintText->activeSelf());
    holder->SetActive(true);
    EXPECT_TRUE(hintText->activeSelf());
    EXPECT_TRUE(Typing());
    EXPECT_EQ(Alpha(), 0.0f) << "the label keeps the colour the fade left";
    EXPECT_EQ(hint->showedBefore, 0);
    // At 2.1 s the second fade has only just begun, yet the flag is set: it marks the start of a
    // fade, not its end.
    RunGameSeconds(2.1);
    EXPECT_EQ(hint->showedBefore, 1);

    // A freshly loaded hint whose preference is set stays hidden; a press does nothing.
    LoadScene("GuiTestScene");
    // The rig and the hint are built again in the new scene, while the preference written by the
    // first fade is still stored.
    ui = std::make_unique<uitest::Scene>();
    MakeHint();
    holder->SetActive(true);
    EXPECT_FALSE(hintText->activeSelf());
    Tap(0);
    // This is longer than the 2 s delay, so the missing tween shows that neither the press nor the
    // delay started a fade.
    RunGameSeconds(2.5);
    EXPECT_FALSE(hintText->activeSelf());
    EXPECT_EQ(hintText->GetComponent<engine::TweenColor>(), nullptr);
}

TEST_F(OneTimeHint, APressFadesItAndDisablingBeforeTheFadeKeepsTheScheduledFade) {
    MakeHint();
    holder->SetActive(true);
    Tap(0);
    // Long enough for the 0.5 s fade but far short of the 2 s delay, so only the press can have
    // caused it.
    RunGameSeconds(0.6);
    EXPECT_EQ(Alpha(), 0.0f) << "the press faded it";

    // The press stored the hint as shown. Without deleting the key the second half would meet a
    // hint that stays hidden.
    EncryptedPlayerPrefs::DeleteKey("Tut_Test");
    LoadScene("GuiTestScene");
    ui = std::make_unique<uitest::Scene>();
    auto* hint = MakeHint();
    holder->SetActive(true);
    RunGameSeconds(1.0);
    holder->SetActive(false);
    EXPECT_TRUE(hintText->activeSelf()) << "not faded yet: disabling leaves it";
    // The holder went off at 1.0 s and the fade is due at 2.0 s. At 2.2 s it has run, so it does
    // not depend on the holder being active.
    RunGameSeconds(1.2);
    EXPECT_EQ(hint->showedBefore, 1) << "the scheduled fade still ran";
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("Tut_Test"), 1);
}

TEST_F(LabelEffects, FadingPictureHidesItsObjectWhenTheFadeEnds) {
    auto* go = uitest::Scene::Button(ui->root, "Splash", {}, {10, 10}, 1, false)->gameObject();
    auto* fade = go->AddComponent<FadeOutTexture>();
    fade->fadeSpeed = 0.5f;
    fade->fadeColor = engine::Color(1, 1, 1, 0);
    fade->StartFading();
    // The fade takes 0.5 s: the object must still be there at 0.4 s and be switched off by 0.6 s.
    RunSeconds(0.4);
    EXPECT_TRUE(go->activeSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(LabelEffects, SlideShowWithoutLoopingReadsContinueOnItsLastSlide) {
    std::vector<GameObject*> slides;
    auto* showGo = uitest::Scene::Child(ui->root, "Show", {}, {1, 1, 1});
    // The show stays off until its slides, button and message target are set, so it starts with
    // the complete list.
    showGo->SetActive(false);
    auto* show = showGo->AddComponent<CycleImages>();
    for (int i = 0; i < 3; ++i) {
        slides.push_back(uitest::Scene::Child(showGo, "Slide" + std::to_string(i), {}, {1, 1, 1}));
        show->allImages.emplace_back(slides.back());
    }
    auto* buttonGo = Box("Next", 300);
    // The show is given only the button, so the caption has to hang below it for the show to
    // change its text.
    auto* caption = uitest::Scene::Child(buttonGo, "Label", {}, {1, 1, 1})->AddComponent<engine::UILabel>();
    caption->SetText("next");
    show->cycleButton = buttonGo->AddComponent<engine::UIImageButton>();
    auto* message = buttonGo->AddComponent<engine::UIButtonMessage>();
    // A press reaches the show through this message, which calls NextImage on it by name. The test
    // never calls NextImage directly.
    message->target = showGo;
    message->functionName = "NextImage";
    showGo->SetActive(true);
    auto active = [&slides] {
        std::string s;
        for (auto* slide : slides) s += slide->activeSelf() ? "1" : "0";
        return s;
    };
    RunFrames(1);
    EXPECT_EQ(active(), "100");
    Tap(300);
    EXPECT_EQ(active(), "010");
    EXPECT_EQ(caption->text(), "next");
    Tap(300);
    EXPECT_EQ(active(), "001");
    EXPECT_EQ(caption->text(), "continue");
    // One more press on the last slide goes back to the first, even without looping.
    Tap(300);
    EXPECT_EQ(active(), "100");
}

TEST_F(LabelEffects, FlagButtonShowsTheCurrentLanguagesFlagOnItsOwnPicture) {
    struct Case {
        LanguageCode language;
        const char* flag;
    };
    // The flag does not always follow the region in the code: EN_GB gets the US flag and AR_EG
    // that of AE. NL stands for a language without a flag here and keeps the picture set
    // beforehand.
    for (const Case& c : {Case{LanguageCode::EN_GB, "flags/flag_US"}, Case{LanguageCode::AR_EG, "flags/flag_AE"},
                          Case{LanguageCode::ZH_TW, "flags/flag_CN"}, Case{LanguageCode::PT_BR, "flags/flag_BR"},
                          Case{LanguageCode::DA, "flags/flag_DK"}, Case{LanguageCode::NL, "scene_flag"}}) {
        Translations::SetCurrentLanguage(c.language);
        auto* go = Box("Flag", 0);
        auto* picture = go->AddComponent<UITextureDynamic>();
        picture->SetFile("scene_flag");
        go->AddComponent<ChangeLanguageButton>();
        RunFrames(1);
        EXPECT_EQ(picture->File(), c.flag) << LanguageName(c.language);
        // Removed at once, so the next language is tried with a single flag button in the scene.
        engine::DestroyImmediate(go);
    }
    // Without its own picture the button ignores ChangeTexture (a child's picture stays).
    auto* bare = Box("Bare", 0);
    auto* child = uitest::Scene::Child(bare, "Icon", {}, {1, 1, 1})->AddComponent<UITextureDynamic>();
    child->SetFile("child");
    bare->AddComponent<ChangeLanguageButton>()->ChangeTexture("flags/flag_DE");
    EXPECT_EQ(child->File(), "child");
}

TEST_F(LabelEffects, LanguageButtonsOpenTheChoosers) {
    // The profile page is made the top screen first, so that the chooser has a parent to be
    // checked.
    GuiManager::SetGui("ProfilePage(Clone)", "");
    Box("Flag", -200)->AddComponent<ChangeLanguageButton>();
    Tap(-200);
    auto top = GuiManager::peek_gui("");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name, "select_language_gui");
    // The link to the parent is weak, so it is checked for being alive before lock() is
    // dereferenced.
    ASSERT_FALSE(top->parent.expired());
    EXPECT_EQ(top->parent.lock()->guiObj->name(), "ProfilePage(Clone)");

    Box("Chinese", 200)->AddComponent<ChineseSelectionButton>();
    // This chooser is looked for among the scene's objects by name, not as a screen on top of the
    // GuiManager's stack.
    Tap(200);
    EXPECT_EQ(CountNamed("Messages/select_language_chinese"), 1);

    GameObject::Create("Old")->AddComponent<LanguageSelection2>();
    RunFrames(1);
    EXPECT_TRUE(debugLog.Has("THIS IS USED"));
}

} // namespace
