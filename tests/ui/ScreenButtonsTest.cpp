// The screen buttons: closing with backward animations (running, paused, animators), the back,
// create and credits buttons, the sliding panel, sign-in gated screens, the countdown label and
// the captcha.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "platform/GamesPlatform.h"
#include "startup/NetworkChecker.h"
#include "tests/engine/UiTestRig.h"
#include "tests/ui/GuiManagerFixture.h"
#include "ui/BackWhenClicked.h"
#include "ui/Captcha.h"
#include "ui/CloseOpenGUI.h"
#include "ui/CloseWhenClicked.h"
#include "ui/CountDownTimer.h"
#include "ui/CreateGuiButton.h"
#include "ui/GuiManager.h"
#include "ui/LoadPrefab.h"
#include "ui/MessageInput.h"
#include "ui/MessageButton.h"
#include "ui/PlayerDevMenuButton.h"
#include "ui/PopGuiButton.h"
#include "ui/UIToggle.h"

using engine::GameObject;

namespace {

// Makes a clip that moves localPosition.x evenly from 0 to 100 over length seconds. Played
// backwards, x starts at 100 and falls, which lets a test see the direction from the position
// alone.
std::shared_ptr<engine::AnimationClip> Slide(const std::string& name, float length) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->SetName(name);
    c->SetCurve("", "localPosition.x", engine::AnimationCurve::Linear(0, 0, length, 100));
    return c;
}

// Fixture with a set of registered screens and a scene for pressable buttons. Tests open screens
// through GuiManager, press or call a closing component, and then let time pass to see when the
// top screen changes.
class ScreenButtons : public GuiManagerFixture {
protected:
    void SetUp() override {
        GuiManagerFixture::SetUp();
        // The platform and configuration values are static and outlive a test, so they are put
        // into a known state before each one.
        platform::GamesPlatform::ResetForTests();
        ConfigFile::iOSUnderReview = false;
        // The trailing space in "Player Credits " belongs to the name. The credits test compares
        // with the same spelling.
        for (const char* screen : {"Home", "Shop", "Offers", "Player Credits "}) AddScreen(screen);
        ui = std::make_unique<uitest::Scene>();
    }
    void TearDown() override {
        // Time scale and input are global. A test that pauses the game would otherwise leave the
        // next one with its clock stopped.
        engine::Time::SetTimeScale(1.0f);
        engine::Input::ResetForTests();
        ui.reset();
        platform::GamesPlatform::ResetForTests();
        GuiManagerFixture::TearDown();
    }

    // A pressable box under the UI root at local (x, 0).
    GameObject* Button(const std::string& name, float x) {
        return uitest::Scene::Button(ui->root, name, {x, 0, 0}, {100, 100}, 1)->gameObject();
    }
    engine::Animation* Animated(const std::string& name, float length) {
        auto* go = uitest::Scene::Child(ui->root, name, {}, {1, 1, 1});
        auto* anim = go->AddComponent<engine::Animation>();
        // Without automatic play a clip moves only when the closing code starts it, so IsPlaying
        // proves that the button did it.
        anim->playAutomatically = false;
        anim->clip = Slide(name, length);
        anim->AddClip(anim->clip, name);
        return anim;
    }
    // A tap needs a frame with the finger down and another with it lifted. The touch list is then
    // emptied without running a frame, so the state right after the release can be checked.
    void Tap(float x) {
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f, engine::TouchPhase::Began)});
        RunFrames(1);
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f, engine::TouchPhase::Ended)});
        RunFrames(1);
        engine::Input::SetTouches({});
    }
    // The deepest open screen's name ("" with none open).
    static std::string Top() {
        auto e = GuiManager::peek_gui("");
        return e ? e->name : "";
    }

    std::unique_ptr<uitest::Scene> ui;
};

TEST_F(ScreenButtons, PopWithoutAnimationsPopsAtOnceAndWithAnimationsAfterTheLongestClip) {
    GuiManager::SetGui("Home", "");
    GuiManager::PushGui("Shop", "Home");
    Button("Close", 0)->AddComponent<PopGuiButton>();
    Tap(0);
    EXPECT_EQ(Top(), "Home") << "no animation: popped in the click's frame";

    GuiManager::PushGui("Shop", "Home");
    auto* shortOne = Animated("Short", 0.5f);
    auto* longOne = Animated("Long", 1.0f);
    Tap(0);
    // Speed -1 together with a position just below 100 shows that the clip was started from its
    // end and not from its beginning.
    EXPECT_EQ(longOne->GetState("Long")->speed, -1.0f);
    EXPECT_TRUE(longOne->IsPlaying("Long"));
    EXPECT_TRUE(shortOne->IsPlaying("Short"));
    EXPECT_LT(longOne->transform()->localPosition().x, 100.0f) << "runs backwards from its end";
    // After 0.8 s the 0.5 s clip has finished but the 1 s clip has not, so the screen must still
    // be there. Another 0.3 s makes 1.1 s, past the longer clip.
    RunGameSeconds(0.8);
    EXPECT_EQ(Top(), "Shop") << "the longest clip is still playing";
    RunGameSeconds(0.3);
    EXPECT_EQ(Top(), "Home");
}

TEST_F(ScreenButtons, PausedGameStepsTheClipsByHandAndClosesAfterRealTime) {
    GuiManager::SetGui("Home", "");
    GuiManager::PushGui("Shop", "Home");
    auto* anim = Animated("Panel", 2.0f);
    Button("Close", 0)->AddComponent<PopGuiButton>();
    // At scale 0 game time stands still, so neither the clip nor a wait in game time would move on
    // by itself.
    engine::Time::SetTimeScale(0.0f);
    Tap(0);
    // Read after the tap, so the comparison covers only the steps made during the pause and not
    // the jump to the clip's end.
    const float before = anim->GetState("Panel")->normalizedTime();
    RunSeconds(0.3);
    EXPECT_LT(anim->GetState("Panel")->normalizedTime(), before) << "stepped by hand while paused";
    EXPECT_EQ(Top(), "Shop");
    // 0.3 s and 0.35 s make 0.65 s, just past the 0.6 s wait. The clip lasts 2 s, so its length
    // does not decide the moment of closing here.
    RunSeconds(0.35);
    EXPECT_EQ(Top(), "Home") << "closed after 0.6 s of real time";
}

TEST_F(ScreenButtons, AnimatorsPlayExitAndTheScreenClosesAfterRealTime) {
    GuiManager::SetGui("Home", "");
    GuiManager::PushGui("Shop", "Home");
    auto controller = std::make_shared<engine::RuntimeAnimatorController>();
    // The controller has an idle state next to "Exit", so finding the animator in "Exit" after the
    // tap shows that the button put it there.
    controller->states.resize(2);
    controller->states[0].name = "Idle";
    controller->states[1].name = "Exit";
    auto* animator = uitest::Scene::Child(ui->root, "Anim", {}, {1, 1, 1})->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    Button("Close", 0)->AddComponent<PopGuiButton>();
    // Gives the animator a frame to start with its controller before the tap asks it for another
    // state.
    RunFrames(1);
    Tap(0);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Exit");
    // The screen is still open after 0.5 s and closed after 0.65 s in total, the same real-time
    // wait as in the paused case.
    RunSeconds(0.5);
    EXPECT_EQ(Top(), "Shop");
    RunSeconds(0.15);
    EXPECT_EQ(Top(), "Home");
}

TEST_F(ScreenButtons, CloseWhenClickedClearsOrPopsThenRunsOnDone) {
    GuiManager::SetGui("Home", "");
    GuiManager::PushGui("Shop", "Home");
    int done = 0;
    // With false the call clears every open screen, so the count drops to 0; with true, as below,
    // it pops one and leaves "Home". The callback runs only when the closing is complete.
    CloseWhenClicked::Close(Button("Close", 0), false, [&done] { ++done; }, {});
    EXPECT_EQ(GuiManager::ElementsCount(), 0) << "no animation: everything closed at once";
    EXPECT_EQ(done, 1);

    // With animations it pops after the clip; an external object's clip runs backwards too.
    GuiManager::SetGui("Home", "");
    GuiManager::PushGui("Shop", "Home");
    auto* own = Animated("Own", 0.5f);
    // This object stands outside the UI root, so its clip is reached only through the list of
    // names given to Close. "Missing" matches nothing and must not stop the rest.
    auto* otherRoot = GameObject::Create("OtherScreen");
    auto* other = otherRoot->AddComponent<engine::Animation>();
    other->playAutomatically = false;
    other->clip = Slide("Other", 2.0f);
    auto* button = Button("Close2", 200);
    CloseWhenClicked::Close(button, true, [&done] { ++done; }, {"OtherScreen", "Missing"});
    EXPECT_TRUE(own->IsPlaying("Own"));
    EXPECT_TRUE(other->IsPlaying("Other"));
    EXPECT_EQ(other->GetState("Other")->speed, -1.0f);
    EXPECT_EQ(Top(), "Shop");
    // The external clip lasts 2 s, yet the screen closes within 0.6 s: only the 0.5 s clip under
    // the UI root sets the waiting time.
    RunGameSeconds(0.6);
    EXPECT_EQ(Top(), "Home");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_EQ(done, 2);
}

TEST_F(ScreenButtons, BackCreateAndCreditsButtons) {
    // The back button does what the back key does.
    GuiManager::SetGui("Home", "");
    GuiManager::PushGui("Shop", "Home");
    Button("Back", -300)->AddComponent<BackWhenClicked>();
    Tap(-300);
    EXPECT_EQ(Top(), "Home");

    // A create button leaves its screen the only root.
    GuiManager::PushGui("Shop", "Home");
    Button("Create", 0)->AddComponent<CreateGuiButton>()->gui = "Offers";
    Tap(0);
    // Two screens were open before the tap. A count of 1 shows that both were replaced, not that a
    // third was added on top.
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_EQ(Top(), "Offers");

    // The credits button turns the garage interface off and blocks the orbit.
    auto* cam = GameObject::Create("GarageCamera")->AddComponent<CameraRotate>();
    cam->inputEnabled = true;   // the garage interface shows
    Button("Credits", 300)->AddComponent<PlayerDevMenuButton>();
    Tap(300);
    EXPECT_EQ(Top(), "Player Credits ");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_FALSE(cam->inputEnabled) << "the garage interface is hidden";
    EXPECT_GT(cam->DisableRotating, 999.0f);   // the rig counts it down
}

TEST_F(ScreenButtons, SlidingPanelGlidesToItsPlaceAndIgnoresASecondToggleWhileMoving) {
    auto* openAt = uitest::Scene::Child(ui->root, "Open", {300, 0, 0}, {1, 1, 1});
    auto* closeAt = uitest::Scene::Child(ui->root, "Closed", {-300, 0, 0}, {1, 1, 1});
    // The panel starts at y 50 while both places have y 0, so the last check would fail if the
    // movement followed x alone.
    auto* panelGo = uitest::Scene::Child(ui->root, "Panel", {-300, 50, 0}, {1, 1, 1});
    panelGo->SetActive(false);
    auto* toggle = panelGo->AddComponent<UIToggle>();
    // Sets the field directly before waking, so that the closing done on activation has something
    // to change.
    toggle->state = true;
    auto* panel = panelGo->AddComponent<CloseOpenGUI>();
    panel->openCloseToggle = toggle;
    panel->openPos = openAt;
    panel->closePos = closeAt;
    panelGo->SetActive(true);
    EXPECT_FALSE(toggle->State()) << "becoming active closes the toggle";

    panel->ToggleOpenClose();   // state false: towards the closed place (already there)
    // The frame lets the first move end. A toggle made while the panel still moves is ignored, so
    // the next call would otherwise do nothing.
    RunFrames(1);
    // Each accepted toggle goes by the current state and then flips it: false heads for the closed
    // place and becomes true, true heads for the open place and becomes false. The state therefore
    // reads false while the panel opens.
    EXPECT_TRUE(toggle->State());
    panel->ToggleOpenClose();   // towards the open place
    EXPECT_TRUE(panel->moving);
    EXPECT_FALSE(toggle->State());
    RunFrames(3);
    // After three frames x must lie strictly between the two places, which shows a glide and not a
    // jump.
    const float midway = panelGo->transform()->position().x;
    EXPECT_GT(midway, closeAt->transform()->position().x);
    EXPECT_LT(midway, openAt->transform()->position().x);
    panel->ToggleOpenClose();
    EXPECT_FALSE(toggle->State()) << "a toggle while moving is ignored";
    RunSeconds(3.0);
    EXPECT_FALSE(panel->moving);
    EXPECT_EQ(panelGo->transform()->position().x, openAt->transform()->position().x);
    EXPECT_EQ(panelGo->transform()->position().y, openAt->transform()->position().y) << "put exactly on the place";
}

TEST_F(ScreenButtons, LoadPrefabAsksForSignInDoesNothingForAnOpenScreenElseSpinsThenOpens) {
    auto* checkerGo = GameObject::Create("checker");
    auto* checker = checkerGo->AddComponent<NetworkChecker>();
    checker->SetEnabled(false);   // no configuration fetch here
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto* cam = GameObject::Create("GarageCamera")->AddComponent<CameraRotate>();
    auto* button = Button("OffersButton", 0)->AddComponent<LoadPrefab>();
    // Here name is the screen to open, not the name of the button's own object.
    button->name = "Offers";

    Tap(0);
    EXPECT_EQ(Top(), "Messages/YouMustSignIn") << "signed out: asked to sign in";
    // Removes the sign-in message and runs a frame, so that it neither takes the next tap nor
    // counts as an open screen.
    GuiManager::ClearGui();
    GuiManager::DestroyLastMessage();
    RunFrames(1);

    ConfigFile::iOSUnderReview = true;   // under review nobody is asked
    Tap(0);
    EXPECT_NE(GuiManager::lastProgress.get(), nullptr) << "the spinner shows at once";
    // The opening is delayed behind the spinner: nothing is open after 0.1 s, and the screen is
    // there by 0.4 s.
    RunGameSeconds(0.1);
    EXPECT_EQ(Top(), "");
    RunGameSeconds(0.3);
    EXPECT_EQ(Top(), "Offers");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_GT(cam->DisableRotating, 999.0f);   // the rig counts it down
    ConfigFile::iOSUnderReview = false;

    // Signed in, and a scene object of that name is open: nothing happens.
    platform::GamesPlatform::SignInNow();
    GuiManager::ClearGui();
    RunFrames(1);
    // A plain object that GuiManager did not open, so the check goes by the object's name in the
    // scene and not by the list of open screens. The count therefore stays 0.
    GameObject::Create("Offers");
    Tap(0);
    // Waits longer than the 0.4 s within which the screen opened above, so a late opening would be
    // caught.
    RunGameSeconds(0.5);
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
}

TEST_F(ScreenButtons, CountdownFormatsTicksAndEnds) {
    struct Case {
        std::int64_t ms;
        const char* first;
        const char* afterOne;
    };
    // 90061000 ms are 90061 s, which is 86400 + 3600 + 60 + 1 and so one of each unit. Parts of a
    // second are dropped: 1500 ms shows 1s, and after one tick less than a whole second is left,
    // which ends the countdown with an empty label.
    for (const Case& c : {Case{90061000, "1d 1h 1m 1s", "1d 1h 1m 0s"}, Case{1500, "0d 0h 0m 1s", ""},
                          Case{0, "", ""}, Case{-5000, "", ""}}) {
        auto* go = GameObject::Create("Timer");
        auto* label = go->AddComponent<engine::UILabel>();
        int starts = 0, ends = 0;
        auto* timer = CountDownTimer::Init(go, label, c.ms, [&starts] { ++starts; }, [&ends] { ++ends; });
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(label->text(), c.first) << c.ms;
        // The start callback runs once even for zero and negative lengths, which show no text at
        // all.
        EXPECT_EQ(starts, 1);
        // Slightly more than a second, so that one tick has surely happened and a second one has
        // not.
        RunGameSeconds(1.01);
        EXPECT_EQ(label->text(), c.afterOne) << c.ms;
        EXPECT_EQ(ends, c.ms >= 2000 ? 0 : 1) << c.ms;
        RunGameSeconds(1.0);
        EXPECT_EQ(ends, c.ms >= 2000 ? 0 : 1) << "ends once " << c.ms;
        engine::DestroyImmediate(go);
    }
    // Lengths far beyond a 32-bit count of seconds format without overflow.
    EXPECT_EQ(CountDownTimer::Format(INT64_MAX / 1000), "106751991167d 7h 12m 55s");
    // Format takes seconds, while Init takes milliseconds. The line above is thus the longest
    // length Init can be given: 9223372036854775 s are 106751991167 whole days and 25975 s, which
    // is 7h 12m 55s.
    EXPECT_EQ(CountDownTimer::Format(INT64_MAX), "106751991167300d 15h 30m 7s");
}

TEST_F(ScreenButtons, CountdownWithoutALabelLogsAndAddsNothing) {
    auto* go = GameObject::Create("Timer");
    int starts = 0;
    // Without a label the call returns null before it adds a component or runs the start callback,
    // so a caller has to expect null.
    EXPECT_EQ(CountDownTimer::Init(go, nullptr, 5000, [&starts] { ++starts; }, nullptr), nullptr);
    EXPECT_TRUE(debugLog.Has("CountDownTimer label is Null"));
    EXPECT_EQ(go->GetComponent<CountDownTimer>(), nullptr);
    EXPECT_EQ(starts, 0);
}

TEST_F(ScreenButtons, CaptchaRightAnswerCallsBackOnceAndAWrongOneShowsTheSameChallengeLater) {
    auto* captcha = GameObject::Create("CaptchaOwner")->AddComponent<Captcha>();
    EXPECT_EQ(Captcha::Instance.get(), captcha);
    std::vector<bool> results;
    captcha->Show([&results](bool ok) { results.push_back(ok); });
    // Keeps a copy, because the challenge shown after the wrong answer must be compared with the
    // first one.
    const std::string challenge = captcha->captchaString;
    ASSERT_EQ(challenge.size(), 5u);
    for (char ch : challenge) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << challenge;
    ASSERT_NE(GuiManager::lastMsg.get(), nullptr);
    EXPECT_EQ(GuiManager::lastMsg->name(), "Messages/Captcha");

    // A wrong answer typed into the dialog and confirmed with its first button.
    auto* message = GuiManager::lastMsg->GetComponentInChildren<MessageInput>();
    ASSERT_NE(message, nullptr);
    std::string upper = challenge;
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Letter case counts, so the challenge in capitals is a wrong answer: "a1b2c" becomes "A1B2C".
    // A challenge made of digits alone has no capitals and would stay right, so an "x" is added:
    // "12345" becomes "12345x".
    message->SetText(upper == challenge ? challenge + "x" : upper);
    auto* ok = GuiManager::lastMsg->GetComponentInChildren<MessageButton>();
    // The dialog's button may act on the press or on the click. Calling the handler that fits its
    // trigger confirms the answer either way.
    if (ok->trigger == MessageButton::Trigger::OnPress) ok->OnPress(true);
    else ok->OnClick();
    RunFrames(1);
    EXPECT_TRUE(debugLog.Has("Captcha Invalid"));
    // A wrong answer does not call back with false; the caller hears nothing until the right one
    // is given.
    EXPECT_TRUE(results.empty());
    // After 0.9 s the old dialog is gone and the new one has not come yet. Another 0.2 s passes
    // the one-second delay.
    RunGameSeconds(0.9);
    EXPECT_EQ(CountNamed("Messages/Captcha"), 0) << "the dialog closed itself";
    RunGameSeconds(0.2);
    ASSERT_EQ(CountNamed("Messages/Captcha"), 1) << "shown again a second later";
    EXPECT_EQ(captcha->captchaString, challenge);

    // Hands the answer over directly, without the dialog. The results hold a single true, so the
    // earlier wrong try left no trace in them.
    captcha->OnOK(challenge);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(debugLog.Has("Captcha Successfull"));
}

TEST_F(ScreenButtons, CaptchaLengthIsClampedToTheChallengeText) {
    auto* captcha = GameObject::Create("CaptchaOwner")->AddComponent<Captcha>();
    // The length is kept between 1 and 32: 0 becomes 1 and 40 becomes 32, each with one warning.
    // 32 is allowed as it is and gives none.
    for (auto [length, expected] : {std::pair{0, 1u}, std::pair{40, 32u}, std::pair{32, 32u}}) {
        captcha->CaptchaLength = length;
        // The log is emptied for each row, so the count of warnings belongs to that row's Show
        // alone.
        debugLog.Clear();
        captcha->Show(nullptr);
        EXPECT_EQ(captcha->captchaString.size(), expected) << length;
        EXPECT_EQ(debugLog.Count(engine::LogType::Warning), length == 32 ? 0 : 1) << length;
    }
    captcha->OnOK("");
    EXPECT_TRUE(debugLog.Has("Captcha Invalid")) << "an empty answer never passes";
}

} // namespace
