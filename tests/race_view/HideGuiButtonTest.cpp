// The hide-interface buttons: what a hide switches off and a restore brings back, the
// screenshot a tenth of a second later and its gallery copy, the orbit after 5 s, the back
// key; the garage variant; the garage photo mode's entry button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CameraFixture.h"
#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "garage/DirectorGarage.h"
#include "platform/Gallery.h"
#include "race_view/cameras/ClickedOnDirector.h"
#include "race_view/cameras/Director.h"
#include "race_view/cameras/HideGuiButton.h"
#include "race_view/cameras/HideGuiButton1.h"
#include "race_view/hud/HudGUIManager.h"
#include "support/LogCapture.h"
#include "ui/GuiManager.h"

using engine::GameObject;

namespace {

// Makes a named child and returns it, so that a component can be added in the same expression. The
// parent is read without a check and must not be null.
GameObject* Under(GameObject* parent, const std::string& name) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

std::string DataFile(const std::string& name) {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / name).string();
}

// Counts the .png files in the gallery album. The error_code overload turns a missing album into
// an empty range, so the result is 0 instead of an exception. Each comparison is a bool and adds 1
// or 0.
int AlbumCount() {
    std::error_code ec;
    const auto album = std::filesystem::path(platform::Gallery::Folder()) / "BrimhaltSnap";
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(album, ec)) n += e.path().extension() == ".png";
    return n;
}

// Puts a small HUD next to the opened director screen, so that one hide can be followed across
// both. The members are plain pointers into the scene and hold until their objects are destroyed.
class HideGuiButtonTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        MakePlayerCar();
        hud = GameObject::Create("HUD");
        hud->AddComponent<GUIManager>();
        shown = Under(hud, "Shown")->AddComponent<engine::UISprite>();
        off = Under(hud, "AlreadyOff")->AddComponent<engine::UILabel>();
        // Switched off before any hide, so a restore that enabled everything instead of what the
        // hide had disabled would show up.
        off->SetEnabled(false);
        box = Under(hud, "Tap")->AddComponent<engine::UIBoxCollider>();
        nos = Under(hud, "Nos Button");
        GameObject* screen = GuiManager::SetGui("Director", "");
        // A fatal assertion ends SetUp here, and GoogleTest then skips the test body, which would
        // use the null pointers.
        ASSERT_NE(screen, nullptr);
        director = screen->GetComponent<Director>();
        director->Open();
        button = screen->GetComponentInChildren<HideGuiButton>(true);
        ASSERT_NE(button, nullptr);
        RunFrames(2);
    }
    // The gallery reset matters because SetFailing works on static state, which would otherwise
    // carry over into the next test.
    void TearDown() override {
        GuiManager::ClearGui();
        platform::Gallery::ResetForTests();
        CameraFixture::TearDown();
    }
    bool Hidden() const { return button->hideToggled; }

    GameObject* hud = nullptr;
    engine::UISprite* shown = nullptr;
    engine::UILabel* off = nullptr;
    engine::UIBoxCollider* box = nullptr;
    GameObject* nos = nullptr;
    Director* director = nullptr;
    HideGuiButton* button = nullptr;
};

TEST_F(HideGuiButtonTest, AHideSwitchesOffDrawingAndTouchAndTheRestoreBringsBackOnlyThat) {
    ASSERT_FALSE(button->collider->activeSelf());
    // This sprite belongs to the director's own zoom button, not to the HUD built in SetUp, so the
    // hide is checked on both.
    auto* zoom = director->zoomInButton->GetComponentInChildren<engine::UISprite>();
    ASSERT_TRUE(zoom && zoom->enabled());
    button->OnClick();
    EXPECT_TRUE(Hidden());
    EXPECT_FALSE(shown->enabled());
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(zoom->enabled());
    EXPECT_TRUE(shown->gameObject()->activeSelf());   // objects stay, their parts go
    // The exception to the rule above: for this button the object itself goes inactive, and the
    // restore has to activate it again.
    EXPECT_FALSE(nos->activeSelf());
    EXPECT_TRUE(button->collider->activeSelf());
    EXPECT_TRUE(director->SnapShotMode());
    button->OnColliderClicked();
    EXPECT_FALSE(Hidden());
    EXPECT_TRUE(shown->enabled());
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(zoom->enabled());
    EXPECT_FALSE(off->enabled());   // off before the hide: still off
    EXPECT_TRUE(nos->activeSelf());
    EXPECT_FALSE(button->collider->activeSelf());
    EXPECT_FALSE(director->SnapShotMode());
}

TEST_F(HideGuiButtonTest, TheScreenshotLandsATenthOfASecondLaterEvenWhenTheInterfaceIsBackAlready) {
    LogCapture log;
    // A picture left by an earlier run would break the check that nothing has been written yet.
    std::filesystem::remove(DataFile("screenshot.jpg"));
    button->OnClick();
    // Three frames of 0.02 s make 0.06 s, short of the 0.1 s delay. The four frames after the
    // second tap bring the total to 0.14 s, past it.
    RunFrames(3, 0.02);
    button->OnClick();   // back within 0.1 s: the picture is still taken
    EXPECT_FALSE(std::filesystem::exists(DataFile("screenshot.jpg")));
    RunFrames(4, 0.02);
    std::string bytes;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(DataFile("screenshot.jpg"), bytes));
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    // The content is PNG although the file name ends in .jpg.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_TRUE(log.Contains("Screenshot taken and saved to: " + DataFile("screenshot.jpg")));
    EXPECT_TRUE(log.Contains("did save: True"));
    // One copy after two taps: the tap that brought the interface back took no picture of its own.
    EXPECT_EQ(AlbumCount(), 1);

    // A failing gallery is only logged; the file stays.
    platform::Gallery::SetFailing(true);
    // The interface is showing again at this point, so this tap is a new hide with a new picture.
    // Eight frames give 0.16 s, enough for the delay to run out, and the album count stays at 1.
    button->OnClick();
    RunFrames(8, 0.02);
    EXPECT_TRUE(log.Contains("did save: False"));
    EXPECT_TRUE(std::filesystem::exists(DataFile("screenshot.jpg")));
    EXPECT_EQ(AlbumCount(), 1);
}

TEST_F(HideGuiButtonTest, FiveHiddenSecondsStartTheOrbitAndEscapeOnlyBringsTheInterfaceBack) {
    ASSERT_FALSE(director->shouldLookAt());
    engine::GameObject* lookOff = director->lookatButton->transform()->Find("icon")->gameObject();
    button->OnClick();
    // Stops at 4.9 s, just short of the 5 s limit; the next 0.2 s reach 5.1 s and cross it.
    RunSeconds(4.9, 0.05);
    EXPECT_FALSE(director->AutoRotateCamera());
    RunSeconds(0.2, 0.05);
    EXPECT_TRUE(director->AutoRotateCamera());
    EXPECT_TRUE(director->shouldLookAt());   // the orbit needs it
    EXPECT_TRUE(lookOff->activeSelf());      // the old look until the snapshot ends
    // The key is held for one frame and then released, since SetKey sets a state that would
    // otherwise last into the following frames.
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    RunFrames(1);
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    RunFrames(2);
    EXPECT_FALSE(Hidden());
    EXPECT_FALSE(director->AutoRotateCamera());
    EXPECT_FALSE(lookOff->activeSelf());     // now the look of look-at mode
    // One press must do one thing: it ends the hide and must not also close the director.
    ASSERT_TRUE(Director::instance);         // the director stays open
    EXPECT_TRUE(Director::IsVisible);
}

TEST_F(HideGuiButtonTest, DestroyedWhileHiddenItBringsTheInterfaceBack) {
    button->OnClick();
    // The button pointer dangles from here on, so the checks read HUD objects, which are not part
    // of the destroyed one.
    engine::DestroyImmediate(button->gameObject());
    EXPECT_TRUE(shown->enabled());
    EXPECT_TRUE(nos->activeSelf());
}

// Covers the garage variant without a race: a registered screen template, one icon to hide and a
// menu that the entry button swaps with the photo mode.
class GaragePhotoTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        // The builder captures nothing and makes a new screen on each call, so opening the photo
        // mode again does not reuse old objects.
        engine::Resources::RegisterTemplate("DirectorGarage", [] {
            GameObject* screen = GameObject::Create("DirectorGarage");
            screen->AddComponent<DirectorGarage>();
            Under(screen, "Title")->AddComponent<engine::UILabel>();
            GameObject* hide = Under(screen, "Hide");
            auto* b = hide->AddComponent<HideGuiButton1>();
            b->collider = Under(screen, "Tap");
            return screen;
        });
        icon = GameObject::Create("GarageIcon");
        iconSprite = icon->AddComponent<engine::UISprite>();
        menu = GameObject::Create("GarageMenu");
        entry = GameObject::Create("PhotoButton")->AddComponent<ClickedOnDirector>();
        // The same menu is in both lists: opening the photo mode switches it off and closing it
        // switches it back on.
        entry->disableGui = {menu};
        entry->enableGui = {menu};
    }
    void TearDown() override {
        GuiManager::ClearGui();
        EngineFixture::TearDown();
    }
    GameObject* icon = nullptr;
    engine::UISprite* iconSprite = nullptr;
    GameObject* menu = nullptr;
    ClickedOnDirector* entry = nullptr;
};

TEST_F(GaragePhotoTest, TheEntryOpensAndClosesThePhotoModeWhoseHideNeverOrbitsNorTakesEscape) {
    entry->OnClick();
    DirectorGarage* photo = DirectorGarage::instance.get();
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->isOpen);
    EXPECT_FALSE(menu->activeSelf());
    // The opened screen carries the list of objects to switch on again, here the single menu from
    // the entry button.
    ASSERT_EQ(photo->enableGui.size(), 1u);
    RunFrames(2);
    auto* hide = photo->GetComponentInChildren<HideGuiButton1>(true);
    ASSERT_NE(hide, nullptr);
    hide->OnClick();
    EXPECT_FALSE(iconSprite->enabled());
    EXPECT_TRUE(photo->snapShotMode);
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    RunFrames(1);
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    // Six seconds is longer than the five after which the race view's button starts its orbit.
    RunSeconds(6.0, 0.05);
    EXPECT_TRUE(hide->hideToggled);   // Escape leaves it hidden
    hide->OnColliderClicked();
    EXPECT_TRUE(iconSprite->enabled());
    EXPECT_FALSE(photo->snapShotMode);
    // The entry works as a toggle. The instance is gone right after the call, with no frame run in
    // between.
    entry->OnClick();   // open: the entry closes it
    EXPECT_EQ(DirectorGarage::instance.get(), nullptr);
    EXPECT_TRUE(menu->activeSelf());
}

TEST_F(GaragePhotoTest, AMissingObjectToHideIsLogged) {
    LogCapture log;
    // The empty slot comes after the valid menu. It is reported, and the photo mode still opens.
    entry->disableGui.emplace_back(nullptr);
    entry->OnClick();
    EXPECT_TRUE(log.Contains("Please link disableGui properly"));
    EXPECT_NE(DirectorGarage::instance.get(), nullptr);
}

} // namespace
