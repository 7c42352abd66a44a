// Menu buttons and small widgets: the one-time badge, the garage tutorial, the about and
// credits pages hiding the top menu, the credits scroller, online-only elements, the orbit
// block, the achievements button, and a table of the small ones.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/EncryptedPlayerPrefs.h"
#include "core/ConfigFile.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "garage/SilderShutter.h"
#include "platform/GamesPlatform.h"
#include "platform/UrlOpener.h"
#include "race_view/hud/EveryplayManager.h"
#include "rankings/LoadAd.h"
#include "startup/NetworkChecker.h"
#include "tests/engine/UiTestRig.h"
#include "tests/ui/GuiManagerFixture.h"
#include "ui/CaptureInput.h"
#include "ui/CreditPage.h"
#include "ui/CreditScrollUp.h"
#include "ui/EnableWhenOnline.h"
#include "ui/EventListener.h"
#include "ui/GuiManager.h"
#include "ui/LoadLevelOnMouse.h"
#include "ui/LookAtCamera.h"
#include "ui/MenuWidgets.h"
#include "ui/MoreMenuButton.h"
#include "ui/NewFeatureNotifecation.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/ShowAchievements.h"
#include "ui/ShowTutorial.h"
#include "ui/UIGridSelected.h"
#include "ui/UpdateButton.h"
#include "ui/UILabelDynamic.h"
#include "ui/UIRadioButton.h"
#include "ui/UITextureDynamic.h"
#include "engine/ui/UIGrid.h"
#include "world/HeartBeat.h"

using engine::GameObject;

namespace {

// Counts the clicks forwarded to it.
class ClickCounter : public engine::Behaviour {
public:
    // Binds the message name to the method, so an "OnClick" sent to this object by name ends up in
    // the counter.
    ClickCounter() { RegisterMessage("OnClick", &ClickCounter::OnClick); }
    void OnClick() { ++clicks; }
    int clicks = 0;
};

class MenuWidgets : public GuiManagerFixture {
protected:
    // The base must be up before anything is created here. The platform doubles are static, so
    // they are reset at both ends of a test, and the UI scene is built last, on top of the
    // finished engine.
    void SetUp() override {
        GuiManagerFixture::SetUp();
        platform::GamesPlatform::ResetForTests();
        platform::UrlOpener::Reset();
        // The trailing space is part of the screen's name and must stay.
        AddScreen("Player Credits ");
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ui = std::make_unique<uitest::Scene>();
    }
    // Runs in the reverse direction: the UI scene goes while the engine still exists. IsVisible
    // and DoShow are static and some tests change them, so they are put back to their starting
    // values here, even after a failed expectation.
    void TearDown() override {
        engine::Input::ResetForTests();
        ui.reset();
        ShowTutorial::IsVisible = false;
        CreditPage::DoShow = true;
        platform::GamesPlatform::ResetForTests();
        platform::UrlOpener::Reset();
        GuiManagerFixture::TearDown();
    }
    // Makes a 100 x 100 button. Two of them in a row need centres at least 100 apart, or a tap
    // could land on both.
    GameObject* Box(GameObject* parent, const std::string& name, float x, float y = 0.0f) {
        return uitest::Scene::Button(parent, name, {x, y, 0}, {100, 100}, 1)->gameObject();
    }
    GameObject* Box(const std::string& name, float x, float y = 0.0f) { return Box(ui->root, name, x, y); }
    // Adds the offset of the screen point that Box calls (0, 0), so both use the same coordinates:
    // Press(-300, 250) touches (340, 610). The touch stays down afterwards, until Release replaces
    // it.
    void Press(float x, float y = 0.0f) {
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f + y, engine::TouchPhase::Began)});
        RunFrames(1);
    }
    void Release(float x, float y = 0.0f) {
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f + y, engine::TouchPhase::Ended)});
        RunFrames(1);
        // The ended touch is meant for one frame only; left in place, it would be seen again by
        // the following frames.
        engine::Input::SetTouches({});
    }
    void Tap(float x, float y = 0.0f) {
        Press(x, y);
        Release(x, y);
    }
    // Holds the key for one frame and then runs one frame with it up, so that two calls in a row
    // with the same key count as two separate presses.
    void Key(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        RunFrames(1);
        engine::Input::SetKey(key, false);
        RunFrames(1);
    }
    static NetworkChecker* Checker() {
        auto* checker = GameObject::Create("checker")->AddComponent<NetworkChecker>();
        checker->SetEnabled(false);   // no configuration fetch here
        return checker;
    }
    // Gives an empty string when no screen is open, so tests can compare the result without a null
    // check.
    static std::string Top() {
        auto e = GuiManager::peek_gui("");
        return e ? e->name : "";
    }

    std::unique_ptr<uitest::Scene> ui;
};

TEST_F(MenuWidgets, BadgeIsKeyedByItsFullPathAndForwardsItsClickOnce) {
    auto* parent = uitest::Scene::Child(ui->root, "Row", {}, {1, 1, 1});
    auto* real = Box(parent, "More", 0)->AddComponent<ClickCounter>();
    auto* badgeGo = Box(parent, "Badge", 0, 0);
    // The badge covers the real button at the same spot. Its nearer position and greater depth put
    // it in front, so the tap below hits the badge and the button can only get the click by
    // forwarding.
    badgeGo->transform()->SetLocalPosition({0, 0, -1});
    badgeGo->GetComponent<engine::UITexture>()->SetDepth(5);
    // Inactive while the component is added and its field set, so that its start-up code first
    // runs with the button already assigned.
    badgeGo->SetActive(false);
    auto* badge = badgeGo->AddComponent<NewFeatureNotifecation>();
    badge->button = real->gameObject();
    badgeGo->SetActive(true);
    EXPECT_EQ(badge->nameStr, "UI Root/Row/Badge/");
    EXPECT_TRUE(debugLog.Has("====================================== UI Root/Row/Badge/"));

    Tap(0);
    EXPECT_FALSE(badgeGo->activeSelf());
    EXPECT_EQ(real->clicks, 1) << "the click reached the real button";
    // The key is "notifecation_" followed by nameStr, the path with its closing slash. This stored
    // 1 is what makes the second badge below disappear.
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("notifecation_UI Root/Row/Badge/"), 1);

    // The same badge again is gone at once; under a parent of another name it is a new one.
    auto make = [this](const std::string& row) {
        // A second "Row" under the same root is a different object with the same path, "UI
        // Root/Row/Badge/", so it meets the stored key. "UI Root/OtherRow/Badge/" has no entry and
        // stays active.
        auto* p = uitest::Scene::Child(ui->root, row, {}, {1, 1, 1});
        auto* go = uitest::Scene::Child(p, "Badge", {}, {1, 1, 1});
        go->SetActive(false);
        go->AddComponent<NewFeatureNotifecation>();
        go->SetActive(true);
        return go;
    };
    EXPECT_FALSE(make("Row")->activeSelf());
    EXPECT_TRUE(make("OtherRow")->activeSelf());
}

class Tutorial : public MenuWidgets {
protected:
    // The tutorial over a shutter: three pages in a carousel and a hidden continue button.
    ShowTutorial* Make(float delay = 3.0f) {
        // Placed at the top, 500 units from the continue button, so that a tap on one cannot reach
        // the other.
        auto* shutterGo = Box("Shutter", 0, 250);
        shutterGo->SetActive(false);
        shutterGo->AddComponent<engine::BoxCollider>();
        shutter = shutterGo->AddComponent<SilderShutter>();
        shutter->openningDuration = 1.5f;
        shutterGo->SetActive(true);

        auto* root = uitest::Scene::Child(ui->root, "GarageTutorial", {}, {1, 1, 1});
        // The root stays inactive until the pages, grid, button, panel and delay are all set.
        // Activating it earlier would start the tutorial with empty fields and the default delay.
        root->SetActive(false);
        panel = uitest::Scene::Child(root, "Panel", {}, {1, 1, 1});
        auto* gridGo = uitest::Scene::Child(panel, "Carousel", {}, {1, 1, 1});
        gridGo->AddComponent<engine::UIGrid>();
        auto* nodes = uitest::Scene::Child(panel, "Pages", {}, {1, 1, 1});
        auto* tutorial = root->AddComponent<ShowTutorial>();
        for (int i = 0; i < 3; ++i) {
            auto* page = uitest::Scene::Child(nodes, "Page" + std::to_string(i), {100.0f * static_cast<float>(i), 0, 0}, {1, 1, 1});
            tutorial->Pages.emplace_back(page->AddComponent<EventListener>());
        }
        auto* grid = gridGo->AddComponent<UIGridSelected>();
        grid->name = "tutorial";
        grid->nodesParent = nodes;
        tutorial->grid = grid;
        auto* cont = Box(panel, "Continue", 0, -250);
        // Starts hidden; the tutorial itself has to activate it once the last of the three pages
        // has been seen, and the tests check that moment.
        cont->SetActive(false);
        tutorial->continueButton = cont->AddComponent<EventListener>();
        tutorial->tutorialPanel = panel;
        tutorial->delay = delay;
        root->SetActive(true);
        tutorialGo = root;
        return tutorial;
    }
    SilderShutter* shutter = nullptr;
    GameObject* panel = nullptr;
    // A Ref instead of a bare pointer, because the tests ask whether the object still exists after
    // it was destroyed, and a bare pointer would simply dangle.
    engine::Ref<GameObject> tutorialGo;
};

TEST_F(Tutorial, ShowsAfterItsDelayPagesByKeysAndEndsWithTheContinueButton) {
    auto* tutorial = Make();
    // The version is part of the key, so each version of the game keeps its own record of the
    // tutorial.
    EXPECT_EQ(tutorial->uniqueKey, "TutorialInGarage" + GameConfig::bundleVersion());
    EXPECT_FALSE(panel->activeSelf());
    // Stands in the scene before the tutorial appears, so the count of 0 below shows that the
    // tutorial removed it.
    GameObject::Create("SplashBg");
    // With a delay of 3.0 the panel must still be hidden at 2.9 seconds and be visible at 3.1.
    RunGameSeconds(2.9);
    EXPECT_FALSE(panel->activeSelf());
    RunGameSeconds(0.2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(ShowTutorial::IsVisible);
    EXPECT_EQ(CountNamed("SplashBg"), 0);
    EXPECT_FALSE(shutter->collider()->enabled()) << "the shutter takes no drag meanwhile";

    // The tutorial opens on page 0, D moves to page 1 and RightArrow to page 2, so after two keys
    // all three pages have been seen.
    Key(engine::KeyCode::D);
    Key(engine::KeyCode::RightArrow);
    EXPECT_TRUE(tutorial->continueButton->gameObject()->activeSelf()) << "every page seen";
    Key(engine::KeyCode::D);   // no wrap past the last page
    // The record is already written here, before the continue button is pressed.
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("TutorialInGarage" + GameConfig::bundleVersion()), 1);

    // Hits the continue button, which Make placed at (0, -250).
    Tap(0, -250);
    EXPECT_FALSE(tutorialGo) << "the tutorial's object is gone";
    EXPECT_FALSE(ShowTutorial::IsVisible);
    EXPECT_TRUE(shutter->collider()->enabled());
    // The opening duration is 1.5 seconds: 1.4 seconds after the tap the shutter must still be
    // there, and at 1.6 it must be gone.
    RunGameSeconds(1.4);
    EXPECT_TRUE(SilderShutter::Instance) << "the shutter waits its opening duration";
    RunGameSeconds(0.2);
    EXPECT_FALSE(SilderShutter::Instance) << "then opens (and goes)";
}

TEST_F(Tutorial, PagesInAnyOrderShowContinueOnlyAfterTheLastUnseenOne) {
    // With no delay the panel comes up within two frames, and no game time has to be run.
    auto* tutorial = Make(0.0f);
    RunFrames(2);
    auto* grid = tutorial->grid.get();
    // Three selections but only two different pages. If repeats were counted, the continue button
    // would already show after the third; page 1 is still unseen, so it must stay hidden.
    for (int page : {2, 2, 0}) {
        grid->SetSelected(tutorial->Pages[static_cast<std::size_t>(page)]->gameObject());
        EXPECT_FALSE(tutorial->continueButton->gameObject()->activeSelf()) << page;
    }
    grid->SetSelected(tutorial->Pages[1]->gameObject());
    EXPECT_TRUE(tutorial->continueButton->gameObject()->activeSelf());
    Key(engine::KeyCode::Return);
    EXPECT_FALSE(tutorialGo) << "Return presses the continue button";
}

TEST_F(Tutorial, CompletedTutorialEndsAtOnceButShowsAgainAfterAnUpdate) {
    // Writes the same key the tutorial stores when it is completed, so this run starts as if the
    // player had finished it.
    EncryptedPlayerPrefs::SetInt("TutorialInGarage" + GameConfig::bundleVersion(), 1);
    Make(0.5f);
    RunGameSeconds(0.6);
    EXPECT_FALSE(tutorialGo);
    EXPECT_FALSE(ShowTutorial::IsVisible);

    // The keys of an older version do not count for this one.
    LoadScene("GuiTestScene");
    // The scene was just loaded anew, so the UI rig has to be built again before Make can hang its
    // objects under ui->root.
    ui = std::make_unique<uitest::Scene>();
    // Removes the record written at the top of this test; otherwise the tutorial would end at
    // once, whatever the older keys do.
    EncryptedPlayerPrefs::DeleteKey("TutorialInGarage" + GameConfig::bundleVersion());
    EncryptedPlayerPrefs::SetInt("TutorialInGarage0.9", 1);
    // Marks all three pages as seen under the older version, as in "TutorialInGarage0.9page0". If
    // these counted, the continue button would be showing as soon as the panel opens.
    for (int i = 0; i < 3; ++i) EncryptedPlayerPrefs::SetInt("TutorialInGarage0.9page" + std::to_string(i), 1);
    auto* tutorial = Make(0.5f);
    RunGameSeconds(0.6);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(tutorial->continueButton->gameObject()->activeSelf());
}

class TopMenuPages : public MenuWidgets {
protected:
    // Builds a small top menu with one of each thing that can be hidden: a collider, a texture, a
    // label and a mesh. The advert button is there for the exception to the rule. At x 0 and 200
    // the two buttons do not overlap, so Tap(0) reaches only the first.
    void SetUp() override {
        MenuWidgets::SetUp();
        topButtons = GameObject::Create("topButtons");
        more = Box(topButtons, "MoreButton", 0);
        uitest::Scene::Child(more, "Label", {}, {1, 1, 1})->AddComponent<engine::UILabel>();
        auto* ad = Box(topButtons, "AdButton", 200);
        ad->AddComponent<LoadAd>();
        mesh = GameObject::Create("Mesh")->AddComponent<engine::MeshRenderer>();
        mesh->transform()->SetParent(topButtons->transform(), false);
    }
    // Shown and Hidden each require all four parts to agree, so they are not opposites: a menu
    // with only its label hidden fails both. Test with the one that is expected, not with the
    // negation of the other.
    bool Shown() const {
        return more->GetComponent<engine::UIBoxCollider>()->enabled() && more->GetComponent<engine::UITexture>()->enabled() &&
               more->GetComponentInChildren<engine::UILabel>()->enabled() && mesh->enabled();
    }
    bool Hidden() const {
        return !more->GetComponent<engine::UIBoxCollider>()->enabled() && !more->GetComponent<engine::UITexture>()->enabled() &&
               !more->GetComponentInChildren<engine::UILabel>()->enabled() && !mesh->enabled();
    }
    bool AdColliderOn() const {
        return GameObject::Find("AdButton")->GetComponent<engine::UIBoxCollider>()->enabled();
    }

    GameObject* topButtons = nullptr;
    GameObject* more = nullptr;
    engine::MeshRenderer* mesh = nullptr;
};

TEST_F(TopMenuPages, AboutPageHidesTheMenuAndTheLastPageToCloseShowsIt) {
    auto* cam = GameObject::Create("GarageCamera")->AddComponent<CameraRotate>();
    cam->inputEnabled = true;   // the garage interface shows
    more->AddComponent<MoreMenuButton>();
    // The page opened by the button comes from this template, and CreditPage on it is what hides
    // the menu.
    engine::Resources::RegisterTemplate("AboutPage", [] {
        auto* page = GameObject::Create("AboutPage");
        page->AddComponent<CreditPage>();
        return page;
    });
    Tap(0);
    // The page is created during the tap; one more frame lets its components start before their
    // effects are checked.
    RunFrames(1);
    EXPECT_EQ(Top(), "AboutPage");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_FALSE(cam->inputEnabled) << "the garage interface is hidden";
    EXPECT_GT(cam->DisableRotating, 999.0f);   // the rig counts it down
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(AdColliderOn()) << "advert buttons keep their colliders";

    // A second click while the page is open opens nothing more.
    more->GetComponent<MoreMenuButton>()->OnClick();
    EXPECT_EQ(CountNamed("AboutPage"), 1);

    // The credits page over it: closing the about page leaves the menu hidden.
    auto* credits = GameObject::Create("Credits");
    // Opened while the about page is still up, so closing that one leaves one page open. The menu
    // may return only when the number of open pages drops from 1 to 0.
    credits->AddComponent<PlayersCreditPage>();
    RunFrames(1);
    GuiManager::ClearGui();
    RunFrames(1);
    EXPECT_TRUE(Hidden()) << "a credits page is still open";
    // Destroy does not act at once, so a frame has to run before the menu is checked.
    engine::Destroy(credits);
    RunFrames(1);
    EXPECT_TRUE(Shown());

    // With DoShow off nothing comes back.
    CreditPage::DoShow = false;
    // The menu was showing just before this. Finding it hidden at the end therefore means that
    // opening the page hid it and that closing the page did not bring it back.
    auto* page = GameObject::Create("Page");
    page->AddComponent<CreditPage>();
    RunFrames(1);
    engine::Destroy(page);
    RunFrames(1);
    EXPECT_TRUE(Hidden());
}

TEST_F(MenuWidgets, CreditsScrollerScrollsAndWrapsToTheTop) {
    auto* content = uitest::Scene::Child(ui->root, "Credits", {}, {1, 1, 1});
    for (int i = 0; i < 12; ++i) {
        auto* line = uitest::Scene::Child(content, "Line" + std::to_string(i), {0, -100.0f * static_cast<float>(i), 0}, {1, 1, 1});
        line->AddComponent<engine::UILabel>()->SetText("Credit line " + std::to_string(i));
    }
    auto* camGo = uitest::Scene::Child(ui->root, "CreditsCamera", {0, 0, 0}, {1, 1, 1});
    // The camera, drag and scroll components depend on each other's settings, so the object stays
    // inactive until all are filled in.
    camGo->SetActive(false);
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1.0f;
    // Renders no layer at all; only the movement of the camera matters here.
    camera->cullingMask = 0;
    auto* drag = camGo->AddComponent<engine::UIDraggableCamera>();
    drag->rootForBounds = content->transform();
    auto* scroll = camGo->AddComponent<CreditScrollUp>();
    // At -400 units a second, half a second moves the camera about 200 units down. The check below
    // asks for just over 150, leaving room for frame timing.
    scroll->speed = -400.0f;
    camGo->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(drag->pressed());
    const float start = camGo->transform()->localPosition().y;
    RunGameSeconds(0.5);
    EXPECT_LT(camGo->transform()->localPosition().y, start - 150.0f) << "scrolls down the credits";
    float lowest = start;
    bool wrapped = false;
    // The frame limit ends the loop if the scroller fails to wrap, so the test reports a failure
    // instead of hanging.
    for (int frame = 0; frame < 600 && !wrapped; ++frame) {
        const float before = camGo->transform()->localPosition().y;
        RunFrames(1);
        const float after = camGo->transform()->localPosition().y;
        lowest = std::min(lowest, after);
        // Ordinary scrolling only lowers y, so a rise of more than 100 units within a single frame
        // can only be the jump back.
        wrapped = after > before + 100.0f;
    }
    ASSERT_TRUE(wrapped) << "starts again from the top";
    const engine::Bounds& bounds = drag->bounds();
    // The bounds are compared with the world position, not with the local one that was used to
    // follow the scrolling.
    EXPECT_LE(camGo->transform()->position().y, bounds.max().y) << "pulled back within the credits";
    EXPECT_GT(camGo->transform()->position().y, bounds.min().y);
    EXPECT_FALSE(drag->restrictWithinBounds);
}

// Runs once with both objects assigned and once without the disable object. In the second round
// the element logs a message and leaves the offline object alone, so that one stays active even
// while online.
TEST_F(MenuWidgets, OnlineElementsFollowTheConnectionWithinPingTime) {
    for (bool withDisable : {true, false}) {
        auto* go = Box("Online", 0);
        go->SetActive(false);
        auto* element = go->AddComponent<EnableWhenOnline>();
        auto* on = uitest::Scene::Child(go, "Entry", {}, {1, 1, 1});
        auto* off = uitest::Scene::Child(go, "Offline", {}, {1, 1, 1});
        element->enable = on;
        if (withDisable) element->disable = off;
        go->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(debugLog.Has("enable or disable objects must be assigned gameobject : Online"), !withDisable);
        EXPECT_TRUE(on->activeSelf());
        EXPECT_EQ(off->activeSelf(), !withDisable) << "hidden online when it is the element's";
        EXPECT_TRUE(go->GetComponent<engine::UIBoxCollider>()->enabled());

        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        // The connection is polled, not watched: the change is still unnoticed after 0.5 seconds
        // but must have been picked up after 1.1 seconds in total.
        RunGameSeconds(0.5);
        EXPECT_TRUE(on->activeSelf()) << "not tested yet";
        RunGameSeconds(0.6);
        EXPECT_FALSE(on->activeSelf()) << "switched within about pingTime";
        EXPECT_TRUE(off->activeSelf());
        EXPECT_FALSE(go->GetComponent<engine::UIBoxCollider>()->enabled());
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        RunGameSeconds(1.1);
        EXPECT_TRUE(on->activeSelf());
        EXPECT_EQ(off->activeSelf(), !withDisable);
        // Both rounds put a button of the same name at the same place, so the first one must be
        // gone at once, not at the end of a frame. Clearing the log keeps the message check of the
        // next round separate.
        engine::DestroyImmediate(go);
        debugLog.Clear();
    }
}

TEST_F(MenuWidgets, CaptureInputBlocksTheOrbitButNeverShortensALongerBlock) {
    auto* cam = GameObject::Create("GarageCamera")->AddComponent<CameraRotate>();
    Box("Captures", 0)->AddComponent<CaptureInput>();
    Press(0);
    // A press blocks the orbit for half a second; the tolerance covers the frame that has already
    // been counted down.
    EXPECT_NEAR(cam->DisableRotating, 0.5f, 0.05f);   // the rig counts it down
    Release(0);
    cam->DisableRotating = 1000.0f;   // a page covers the garage
    Press(0);
    Release(0);
    // Had the press simply assigned its 0.5, the value would be far below this bound. The bound
    // sits slightly under 1000 because the countdown goes on during the frames of the tap.
    EXPECT_GT(cam->DisableRotating, 999.0f);   // the rig counts it down
}

TEST_F(MenuWidgets, AchievementsButtonShowsThePlatformBoxOrAsksForSignIn) {
    Checker();
    Box("Achievements", 0)->AddComponent<ShowAchievements>();
    Tap(0);
    EXPECT_FALSE(platform::GamesPlatform::IsAchievementsUIShown());
    EXPECT_EQ(Top(), "Messages/YouMustSignIn");
    // Closes the sign-in message before the button is tapped again.
    GuiManager::ClearGui();
    RunFrames(1);

    platform::GamesPlatform::SignInNow();
    // Two reports for "first_drift" and one for "ten_races" must give two rows, not three, with
    // the later value 100 replacing the 50.
    platform::GamesPlatform::ReportProgress("first_drift", 50, nullptr);
    platform::GamesPlatform::ReportProgress("first_drift", 100, nullptr);
    platform::GamesPlatform::ReportProgress("ten_races", 20, nullptr);
    Tap(0);
    EXPECT_TRUE(platform::GamesPlatform::IsAchievementsUIShown());
    EXPECT_TRUE(debugLog.Has("Showing Achievement"));
    const auto rows = platform::GamesPlatform::AchievementProgress();
    // An ASSERT, since the next line reads the first row and must not run on an empty list.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::pair<std::string, double>{"first_drift", 100}));
    platform::GamesPlatform::CloseAchievementsUI();
    EXPECT_FALSE(platform::GamesPlatform::IsAchievementsUIShown());
}

TEST_F(MenuWidgets, UrlOpenerHandsOnlyWebAddressesToTheDesktopOpener) {
    const std::string out = data->path() + "/opened.txt";
    const std::string script = data->path() + "/opener.sh";
    {
        std::ofstream s(script);
        // Appends every argument it receives, followed by a bar, to the output file. An address
        // that got split into two arguments would show up as an extra bar.
        s << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << out << "'\n";
    }
    ASSERT_EQ(std::system(("chmod +x '" + script + "'").c_str()), 0);
    platform::UrlOpener::SetOpenerProgram(script);
    // Comes before the desktop opener is switched on, so this address is recorded but must be
    // absent from the script's output.
    platform::UrlOpener::OpenURL("https://example.org/a b;rm -rf");   // without a window: kept only
    platform::UrlOpener::SetDesktopOpener(true);
    // Of these five, the first and the upper-case HTTP one go through, so the scheme is matched
    // without regard to case. The file and javascript addresses and the one with a line break are
    // the three refusals counted below.
    for (const char* url : {"https://example.org/a b;$(rm -rf x)", "file:///etc/passwd", "javascript:alert(1)",
                            "HTTP://example.org/", "http://example.org/\nline"}) {
        platform::UrlOpener::OpenURL(url);
        // The script runs as a separate process. Waiting after each address keeps the output in
        // order and complete before it is read.
        platform::UrlOpener::WaitForOpeners();
    }
    // The one address opened before the switch plus the five of the loop, refused ones included.
    EXPECT_EQ(platform::UrlOpener::opened().size(), 6u) << "every address is recorded";
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "https://example.org/a b;$(rm -rf x)|HTTP://example.org/|") << "one argument each, no shell";
    EXPECT_EQ(log.CountContaining("refused"), 3);
}

TEST_F(MenuWidgets, SmallWidgets) {
    auto* cam = GameObject::Create("GarageCamera")->AddComponent<CameraRotate>();
    AddScreen("AboutPage");
    // Puts a screen up so that the element count has something to fall from when a button closes
    // everything.
    GuiManager::SetGui("AboutPage", "");

    // The click lock never locks.
    EXPECT_TRUE(UIClickParentLocker::executeClick(nullptr));
    UIClickParentLocker::clearClick(nullptr);

    // Left-over buttons: log, and the two menu ones close everything.
    Box("More games", -500, 250)->AddComponent<MoreGames>()->ShowMoreGames();
    EXPECT_TRUE(debugLog.Has("Show More Games.."));
    Box("Privacy", -300, 250)->AddComponent<PrivacyPolicyButton>();
    // Set to true right before the tap, so that reading false afterwards is the work of this
    // button and not left over.
    cam->inputEnabled = true;
    Tap(-300, 250);
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
    EXPECT_FALSE(cam->inputEnabled) << "the garage interface is hidden";
    EXPECT_EQ(debugLog.CountExact("Is this used?"), 1u);
    GuiManager::SetGui("AboutPage", "");
    Box("Settings", -100, 250)->AddComponent<SettingsButton>();
    cam->inputEnabled = true;
    Tap(-100, 250);
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
    EXPECT_FALSE(cam->inputEnabled) << "the garage interface is hidden";

    // The input-bound button shows only with text.
    auto* inputGo = Box("Input", 100, 250);
    auto* input = inputGo->AddComponent<engine::UIInput>();
    auto* sendGo = Box("Send", 300, 250);
    // The controller sits on an object of its own: on the button, it would be switched off
    // together with it and could not show it again.
    auto* bound = GameObject::Create("Bound")->AddComponent<ControllButtonByInput>();
    bound->button = sendGo->AddComponent<engine::UIButton>();
    bound->input = input;
    RunFrames(1);
    EXPECT_FALSE(sendGo->activeSelf());
    input->SetText("hello");
    RunFrames(1);
    EXPECT_TRUE(sendGo->activeSelf());

    // The settings-profile button logs by scene and activates the controls radio on OK.
    debugLog.Clear();
    auto* profile = Box("Profile", 500, 250)->AddComponent<SettingsProfileButton>();
    RunFrames(1);
    EXPECT_EQ(debugLog.CountExact("Is this used ? ..."), 1u);
    Press(500, 250);
    Release(500, 250);
    // The log was cleared above, so the same line from the privacy button is not counted. The
    // start-up line of this widget is spelled differently and is left out by the exact match.
    EXPECT_EQ(debugLog.CountExact("Is this used?"), 2u) << "press and release, not on a track";
    auto* controls = GameObject::Create("controlsButton");
    controls->SetActive(false);
    auto* radio = controls->AddComponent<UIRadioButton>();
    controls->SetActive(true);
    profile->onOK();
    EXPECT_TRUE(radio->isActive);

    // Template-only, rules dialog, Everyplay and the coming-soon label.
    auto* inst = GameObject::Create("Inst")->AddComponent<InstantiatePrefab>();
    // The component sits on a child, and OnOK must remove the whole dialog above it, not just the
    // child.
    auto* rulesRoot = GameObject::Create("RulesDialog");
    auto* rulesChild = GameObject::Create("OkButton");
    rulesChild->transform()->SetParent(rulesRoot->transform(), false);
    auto* rules = rulesChild->AddComponent<achievement_rules>();
    auto* every = Box("Everyplay", -500, -250);
    auto* icon = uitest::Scene::Child(every, "icon", {}, {1, 1, 1})->AddComponent<UITextureDynamic>();
    every->SetActive(false);
    // Added while the object is inactive and after its icon child exists, so the component finds
    // the icon when it starts.
    every->AddComponent<ShowEveryplay>();
    every->SetActive(true);
    auto* slot = GameObject::Create("Slot");
    auto* soon = GameObject::Create("Soon");
    soon->SetActive(false);
    soon->transform()->SetParent(slot->transform(), false);
    auto* soonLabel = soon->AddComponent<UILabelDynamic>();
    soon->AddComponent<fixCommingSoon>();
    // The item joins the slot before the label is activated, so it is already a sibling when the
    // label's component starts and decides whether to show.
    GameObject::Create("Item")->transform()->SetParent(slot->transform(), false);
    soon->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(inst->enabled());
    rules->OnOK();
    RunFrames(1);
    EXPECT_EQ(CountNamed("RulesDialog"), 0);
    EXPECT_FALSE(EveryplayManager::EnableEveryplay);
    // The flag is static and the widget has turned it off; without this line it would stay off for
    // the tests that follow.
    EveryplayManager::EnableEveryplay = true;
    EXPECT_FALSE(every->GetComponent<engine::UIBoxCollider>()->enabled());
    EXPECT_EQ(icon->File(), "Everyplay_d");
    EXPECT_TRUE(debugLog.Has("Everyplay not supported for this device"));
    EXPECT_FALSE(soonLabel->enabled()) << "the slot holds another item";

    // The bloom pulse on each press.
    auto* pulse = GameObject::Create("Bloom")->AddComponent<HeartBeat>();
    Box("Menu", -300, -250)->AddComponent<MainMenuButton>();
    RunFrames(1);
    // Stopped and set well into its pulse, so the press has to do two things: enable it and
    // restart its time. Merely enabling it would leave elapsed above 0.7.
    pulse->SetEnabled(false);
    pulse->elapsed = 0.7f;
    Press(-300, -250);
    EXPECT_TRUE(pulse->enabled());
    EXPECT_LT(pulse->elapsed, 0.1f);
    Release(-300, -250);

    // The update button opens the store page.
    Box("Update", -100, -250)->AddComponent<UpdateButton>();
    Tap(-100, -250);
    // SetUp emptied the list, so the single entry comes from this tap, and the ASSERT guards the
    // access to the first element below.
    ASSERT_EQ(platform::UrlOpener::opened().size(), 1u);
    EXPECT_EQ(platform::UrlOpener::opened()[0], ConfigFile::GooglePlayUrl);
}

TEST_F(MenuWidgets, LevelButtonLoadsOnItsOwnTriggerOnly) {
    // Only the requests count here: no loading screen that would hold the input.
    engine::Resources::RegisterTemplate("prefs/progressBarMeshed", nullptr);
    engine::Resources::ResetLoaded();
    using T = LoadLevelOnMouse::Trigger;
    // The two numbers are totals since the start of the case, not additions: OnPress with 1 and 1
    // means that the press made a request and the release added none.
    struct Case {
        T trigger;
        std::size_t afterPress, afterRelease;
    };
    // OnHold expects 0 and 0, because a press of one frame followed by a release must not count as
    // a hold.
    for (const Case& c : {Case{T::OnClick, 0, 1}, Case{T::OnPress, 1, 1}, Case{T::OnRelease, 0, 1}, Case{T::OnHold, 0, 0}}) {
        ProgressLoadingLevel::requests.clear();
        auto* go = Box("Level", 0);
        auto* button = go->AddComponent<LoadLevelOnMouse>();
        button->levelName = "Track01";
        button->trigger = c.trigger;
        Press(0);
        EXPECT_TRUE(button->isHolded);
        EXPECT_EQ(ProgressLoadingLevel::requests.size(), c.afterPress) << static_cast<int>(c.trigger);
        Release(0);
        EXPECT_FALSE(button->isHolded);
        EXPECT_EQ(ProgressLoadingLevel::requests.size(), c.afterRelease) << static_cast<int>(c.trigger);
        // The OnHold case leaves the list empty, so the first element may only be read when there
        // is one.
        if (!ProgressLoadingLevel::requests.empty()) {
            EXPECT_EQ(ProgressLoadingLevel::requests[0].levelName, "Track01");
        }
        // The next case puts its button at the same place, so this one has to be gone before the
        // next press.
        engine::DestroyImmediate(go);
        RunFrames(1);
    }
    // Hover start and end.
    for (auto [trigger, over, out] : {std::tuple{T::OnMouseOver, 1u, 1u}, std::tuple{T::OnMouseOut, 0u, 1u}}) {
        ProgressLoadingLevel::requests.clear();
        auto* button = GameObject::Create("Hover")->AddComponent<LoadLevelOnMouse>();
        button->trigger = trigger;
        button->OnHover(true);
        EXPECT_EQ(ProgressLoadingLevel::requests.size(), over);
        button->OnHover(false);
        EXPECT_EQ(ProgressLoadingLevel::requests.size(), out);
    }
}

TEST_F(MenuWidgets, CameraFacingObjectTurnsTowardsTheMainCamera) {
    auto* camGo = GameObject::Create("Main");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    // Seen from the sign at the origin, the camera lies along +x, which is why the angles below
    // are measured against (1, 0, 0).
    camGo->transform()->SetPosition({10, 0, 0});
    auto* facing = GameObject::Create("Sign");
    facing->AddComponent<LookAtCamera>();
    RunFrames(1);
    const float first = engine::Vector3::Angle(facing->transform()->forward(), {1, 0, 0});
    // After a single frame the sign must still be off target by more than a degree; a direct snap
    // to the camera would fail here.
    EXPECT_GT(first, 1.0f) << "turns gradually";
    RunSeconds(2.0);
    EXPECT_LT(engine::Vector3::Angle(facing->transform()->forward(), {1, 0, 0}), 0.5f);
    // With both at the same point there is no direction to turn to, so the rotation must stay
    // exactly equal over several frames.
    facing->transform()->SetPosition({10, 0, 0});   // on the camera: left as it is
    const engine::Quaternion before = facing->transform()->rotation();
    RunFrames(3);
    EXPECT_EQ(facing->transform()->rotation(), before);
}

} // namespace
