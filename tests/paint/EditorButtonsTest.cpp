// The garage editor's buttons: swatches and their selection frame, placed-decal buttons and
// image tiles, wheel and prop buttons with their purchases, decal categories, and the
// developer test components.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PaintFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "garage/CameraRotate.h"
#include "paint/CreatedDecalButtonNGUI.h"
#include "paint/DecalColorButton.h"
#include "paint/DecalGroupButton.h"
#include "paint/DecalImageNGUI.h"
#include "paint/EnableTest.h"
#include "paint/MoveSelectionGUI.h"
#include "paint/MoveTest.h"
#include "paint/ProjectorNGUI.h"
#include "paint/PropsButton.h"
#include "paint/TextureDecal.h"
#include "paint/WheelButton.h"
#include "profile/AchievementsHandler.h"
#include "profile/GameData.h"
#include "profile/InAppItem.h"
#include "ui/UITextureDynamic.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Drives the editor's buttons by calling their click, press and purchase handlers directly and
// then checks the car, the editor and the selection marks. Objects are built by hand on top of the
// fixture's scene, with the editor already entered for the button tests. Ownership is a number in
// the player preferences under the product id, so a test locks or unlocks an item by writing that
// key. The wheel list and the last opened category are static and outlive a single button. The
// last two tests need no editor and advance frames instead.
GameObject* Made(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    auto* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    // Setting this last lets a caller ask for an inactive parent and add children with components
    // to it before they become active in the scene.
    g->SetActive(active);
    return g;
}

class EditorButtonsTest : public PaintFixture {
protected:
    // The base fixture comes first, then the scene, then the editor; the tests below rely on
    // scene.editor and scene.car being in edit mode.
    void SetUp() override {
        PaintFixture::SetUp();
        MakeEditorScene();
        EnterEditor();
        ASSERT_TRUE(scene.editor->doEdit);
        frame = Made("frame");
        // An offset that is neither zero nor symmetric, so the swatch test can tell whether moving
        // the frame to a new parent kept its local position.
        frame->transform()->SetLocalPosition(Vector3(0, 12, -1));
        selector = Made("selector")->AddComponent<MoveSelectionGUI>();
        selector->selectionUI = frame;
        selector->selectionSound = engine::AudioClip::Create("click", 441, 1, 44100);
    }
    // Clicks are heard through the main camera's audio source. It may not exist before the first
    // sound, which counts as none played.
    int SoundsPlayed() const {
        auto* source = scene.mainCamera->gameObject()->GetComponent<engine::AudioSource>();
        return source ? source->oneShotsStarted() : 0;
    }
    // The swatch has no colour field set here; the colour it paints with is the one given to its
    // icon's texture.
    DecalColorButton* Swatch(const std::string& name, engine::Color colour) {
        auto* g = Made(name);
        auto* icon = Made("icon", g)->AddComponent<UITextureDynamic>();
        icon->SetTextureColor(colour);
        auto* swatch = g->AddComponent<DecalColorButton>();
        swatch->icon = icon;
        swatch->Selector = selector;
        return swatch;
    }
    // A purchasable item on g for product id, owned or not.
    static InAppItem* Item(GameObject* g, const std::string& id, bool owned) {
        // Written before the component is added, and written again by tests that simulate a
        // purchase, since 1 under this key means owned.
        PlayerPrefsWrapper::SetInt(id, owned ? 1 : 0);
        auto* item = g->AddComponent<InAppItem>();
        item->id = id;
        return item;
    }
    GameObject* frame = nullptr;
    MoveSelectionGUI* selector = nullptr;
};

TEST_F(EditorButtonsTest, ASwatchPaintsAndMovesTheFrameWithOneClickSoundPerNewChoice) {
    // A swatch paints the active decal, so one has to be added before the first click.
    scene.editor->ToggleDecalPaint();
    scene.editor->AddDecal("dot", false, 0.1f, 15, true, 0);
    const engine::Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    DecalColorButton* a = Swatch("red", red);
    DecalColorButton* b = Swatch("blue", blue);

    a->OnClick();
    EXPECT_EQ(scene.car->Active->color, red);
    EXPECT_EQ(frame->transform()->parent(), a->transform());
    EXPECT_EQ(frame->transform()->localPosition(), Vector3(0, 12, -1)) << "the frame sits as it sat before";
    EXPECT_EQ(SoundsPlayed(), 1);
    // The frame is already on this swatch, so the click must neither play the sound nor hide the
    // frame.
    a->OnClick();
    EXPECT_EQ(SoundsPlayed(), 1) << "the same swatch again is silent";
    EXPECT_TRUE(frame->activeSelf());
    b->OnClick();
    EXPECT_EQ(SoundsPlayed(), 2);
    EXPECT_EQ(frame->transform()->parent(), b->transform());
    EXPECT_EQ(scene.car->Active->color, blue);

    b->OnPress(true);
    EXPECT_EQ(scene.rig->DisableRotating, 0.5f);
    selector->gameObject()->SetActive(false);
    EXPECT_FALSE(frame->activeSelf()) << "a disabled selector hides its frame";
}

TEST_F(EditorButtonsTest, ATileAddsADecalAndItsButtonSelectsAndMarksIt) {
    auto* tile = Made("tile");
    // The tile takes its picture name from the texture on its child; the same name must turn up in
    // the new decal and on its button.
    Made("picture", tile)->AddComponent<UITextureDynamic>()->SetFile("bar");
    auto* image = tile->AddComponent<DecalImageNGUI>();
    image->colored = false;
    image->isText = true;
    image->OnClick();
    ASSERT_EQ(scene.car->Decals.size(), 1u);
    const TextureDecal& added = *scene.car->Decals[0];
    EXPECT_EQ(added.imageFile, "bar");
    EXPECT_TRUE(added.isText);
    EXPECT_EQ(added.maxScale, 15.0f);
    // New buttons go to the front of the list. This reference is to the button itself and not to
    // the slot, so it still means the first decal after the second one takes index 0.
    CreatedDecalButtonNGUI& first = *scene.editor->allCreatedDecals.at(0);
    EXPECT_EQ(first.image->shader, engine::Shader::Find(CreatedDecalButtonNGUI::kPlainShader));
    EXPECT_EQ(first.image->File(), "bar");

    // Saving ends work on the first decal, so the next click on the tile adds another one.
    scene.editor->SaveDecal();
    image->colored = true;
    image->OnClick();
    CreatedDecalButtonNGUI& second = *scene.editor->allCreatedDecals.at(0);
    EXPECT_EQ(second.image->shader, engine::Shader::Find(CreatedDecalButtonNGUI::kColoredShader));
    EXPECT_EQ(second.background->TextureColor(), second.selectionColor);
    // Going back to the first decal must move the mark: its button turns red and the other returns
    // to white.
    first.OnClick();
    EXPECT_EQ(scene.car->Active, first.decal);
    EXPECT_EQ(first.background->TextureColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(second.background->TextureColor(), engine::Color::white());
    EXPECT_EQ(scene.rig->DisableRotating, 0.5f);
}

TEST_F(EditorButtonsTest, OpeningTheRimsAndPropsTabsMarksTheCarsCurrentWheelAndProp) {
    // The car already has a wheel and a prop before a tab is opened, and the buttons have to find
    // the match themselves, with no click.
    scene.car->wheelTypeFront = 4;
    scene.car->propId = "cap_1";
    struct Case {
        const char* name;
        bool wheels;
        const char* current;   // the button expected marked, "" for none
    };
    for (const Case c : {Case{"wheels", true, "wheel 4"}, Case{"props", false, "prop cap_1"}, Case{"no match", false, ""}}) {
        SCOPED_TRACE(c.name);
        // The last case runs the props branch with an id that neither button carries, so nothing
        // may be marked.
        if (!*c.current) scene.car->propId = "helmet_9";
        // The tab starts inactive so that type, id and selector are filled in before the buttons
        // are enabled; opening it below is what makes them compare themselves with the car.
        auto* tab = Made("tab", nullptr, false);
        auto* mark = Made("mark")->AddComponent<MoveSelectionGUI>();
        mark->selectionUI = Made("markFrame");
        if (c.wheels) {
            for (int type : {3, 4, 5}) {
                auto* g = Made("wheel " + std::to_string(type), tab);
                auto* wheel = g->AddComponent<WheelButton>();
                wheel->WheelType = type;
                wheel->Selector = mark;
                Item(g, "jqs_wheel_" + std::to_string(type), true);
            }
        } else {
            for (const char* id : {"cap_1", "hat_2"}) {
                auto* prop = Made(std::string("prop ") + id, tab)->AddComponent<PropsButton>();
                prop->propId = id;
                prop->Selector = mark;
            }
        }
        tab->SetActive(true);
        EXPECT_EQ(mark->oldSelected ? mark->oldSelected->name() : std::string(), c.current);
        // Removing the tab at once takes its wheel buttons out of the static list, which would
        // otherwise still hold them in the next round and in later tests.
        engine::DestroyImmediate(tab);
    }
    EXPECT_TRUE(WheelButton::all.empty()) << "destroyed buttons leave the list";
}

TEST_F(EditorButtonsTest, AWheelPurchaseFitsTheWheelAndTheFirstOneEarnsTheBadgeOnce) {
    GameData& profile = *GameData::Current();
    // Kept so that the reward is checked as a difference, whatever the profile starts with.
    const int xp = profile.MYXP;
    // Only the front axle is chosen, so the purchase must leave the rear wheels at type 1 until
    // the setting becomes Both.
    scene.editor->setWheelType = ProjectorNGUI::SetWheelType::Front;
    scene.car->wheelTypeFront = scene.car->wheelTypeRear = 1;
    auto* g = Made("wheel 7");
    auto* wheel = g->AddComponent<WheelButton>();
    wheel->WheelType = 7;
    wheel->WheelName = "Spoke 7";
    InAppItem* item = Item(g, "jqs_wheel_7", false);
    ASSERT_EQ(WheelButton::all.size(), 1u);

    // A purchase that left the wheel locked: only shown, no badge.
    wheel->OnBuyDone();
    EXPECT_EQ(scene.car->lastFrontWheelVisualized, 7);
    EXPECT_EQ(scene.car->wheelTypeFront, 1);
    EXPECT_FALSE(profile.WheelDeal);

    // The handler looks at ownership and not at the mere fact of being called, so the same call
    // now fits the wheel.
    PlayerPrefsWrapper::SetInt(item->id, 1);
    wheel->OnBuyDone();
    EXPECT_EQ(scene.car->wheelTypeFront, 7);
    EXPECT_EQ(scene.car->wheelTypeRear, 1);
    EXPECT_TRUE(profile.WheelDeal);
    EXPECT_EQ(profile.MYXP, xp + 500);
    EXPECT_TRUE(log.Contains("unlock achievement " + AchievementsHandler::Name(AchievementsHandler::Achievements::WheelDeal)));

    // The second call still fits wheels, now on both axles, but WheelDeal is already set and the
    // 500 points are not given again.
    scene.editor->setWheelType = ProjectorNGUI::SetWheelType::Both;
    wheel->OnBuyDone();
    EXPECT_EQ(scene.car->wheelTypeRear, 7);
    EXPECT_EQ(profile.MYXP, xp + 500) << "once per profile";
}

TEST_F(EditorButtonsTest, ALockedCategoryIgnoresTheTapAndAnOpenOneReplacesTheLast) {
    auto* flagsGroup = Made("flags tiles", scene.editor->DecalSubGroups, false);
    auto* shapesGroup = Made("shapes tiles", scene.editor->DecalSubGroups, false);
    auto* flagsGo = Made("flags", scene.editor->DecalGroups);
    auto* flags = flagsGo->AddComponent<DecalGroupButton>();
    flags->group = flagsGroup;
    // Only the flags category gets an item and is locked; shapes has none and opens freely.
    Item(flagsGo, "jqs_decal_flags", false);
    auto* shapes = Made("shapes", scene.editor->DecalGroups)->AddComponent<DecalGroupButton>();
    shapes->group = shapesGroup;

    flags->OnClick();
    EXPECT_FALSE(flagsGroup->activeSelf());
    EXPECT_TRUE(scene.editor->DecalGroups->activeSelf());
    EXPECT_FALSE(scene.editor->DecalSubGroups->activeSelf());

    PlayerPrefsWrapper::SetInt("jqs_decal_flags", 1);
    flags->OnClick();
    EXPECT_TRUE(flagsGroup->activeSelf());
    EXPECT_FALSE(scene.editor->DecalGroups->activeSelf());
    EXPECT_TRUE(scene.editor->DecalSubGroups->activeSelf());
    scene.editor->subBack();
    EXPECT_TRUE(scene.editor->DecalGroups->activeSelf());
    EXPECT_FALSE(scene.editor->DecalSubGroups->activeSelf());
    // Opening shapes has to hide the flags tiles as well, because both groups sit under the same
    // parent and would show together.
    shapes->OnClick();
    EXPECT_FALSE(flagsGroup->activeSelf());
    EXPECT_TRUE(shapesGroup->activeSelf());
    EXPECT_EQ(DecalGroupButton::oldSelected.get(), shapesGroup);
}

TEST_F(EditorButtonsTest, APropWithoutAnItemIsUnlockedAndALockedOneIsOnlyShown) {
    // With no InAppItem on its object the button has nothing to lock it, so a click puts the prop
    // on the car.
    auto* free = Made("free")->AddComponent<PropsButton>();
    free->propId = "cap_1";
    free->OnClick();
    EXPECT_EQ(scene.car->propId.value_or(""), "cap_1");
    auto* paidGo = Made("paid");
    auto* paid = paidGo->AddComponent<PropsButton>();
    paid->propId = "hat_2";
    InAppItem* item = Item(paidGo, "jqs_props_hat_2", false);
    paid->OnClick();
    EXPECT_EQ(scene.car->propId.value_or(""), "cap_1") << "a locked prop is only shown";
    PlayerPrefsWrapper::SetInt(item->id, 1);
    paid->OnBuyDone();
    EXPECT_EQ(scene.car->propId.value_or(""), "hat_2");
}

class DeveloperAidsTest : public PaintFixture {};

TEST_F(DeveloperAidsTest, EnableTestCountsFramesAndSwitchesItsObjects) {
    engine::Screen::SetSize(640, 480);
    auto* target = Made("target");
    auto* other = Made("other");
    auto* aid = Made("aid")->AddComponent<EnableTest>();
    aid->objs = {target, other};
    // A frame lasts 1/60 s here, so 61 frames are just over one second: the count has been moved
    // to fps and the counter starts again from 0.
    RunFrames(61);
    EXPECT_EQ(aid->fps, 61);
    EXPECT_EQ(aid->fpsCounter, 0);
    EXPECT_TRUE(aid->isEnabled);

    // The 200 x 200 button below the label: "Disable", then "Enable".
    for (bool expected : {false, true}) {
        // Mouse y counts up from the bottom of the screen and the button is laid out from the top,
        // so 480 - 140 = 340 is a point 140 below the upper edge.
        engine::Input::SetMousePosition(100, 480 - 140);
        RunFrames(1);
        // Press and release are put in separate frames, since a click is only complete once both
        // have been seen.
        engine::Input::SetMouseButton(0, true);
        RunFrames(1);
        engine::Input::SetMouseButton(0, false);
        RunFrames(1);
        EXPECT_EQ(target->activeSelf(), expected);
        EXPECT_EQ(other->activeSelf(), expected);
    }
}

TEST_F(DeveloperAidsTest, MoveTestRunsFromP1ToP2AgainAndAgain) {
    auto* g = Made("runner");
    auto* run = g->AddComponent<MoveTest>();
    run->p1 = Vector3(0, 0, 0);
    run->p2 = Vector3(10, 0, 0);
    run->duration = 1.0f;
    // Thirty frames are half of the one-second run, so x is half of 10. The tolerance of 0.2 is a
    // little more than one frame's step, 10 / 60 = 0.17.
    RunFrames(30);
    EXPECT_NEAR(g->transform()->position().x, 5.0f, 0.2f);
    RunFrames(60);
    EXPECT_NEAR(g->transform()->position().x, 5.0f, 0.2f) << "a saw-tooth, not a bounce";
    // A zero duration cannot be divided by; the object must stay exactly where it was.
    run->duration = 0.0f;
    const Vector3 at = g->transform()->position();
    RunFrames(5);
    EXPECT_EQ(g->transform()->position(), at) << "no duration, no movement";
}

} // namespace
