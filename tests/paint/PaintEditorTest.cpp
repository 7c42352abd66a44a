// The garage customisation editor over a small paintable car: the entry and its refusals,
// the cameras while editing, leaving with and without changes, saving, and the decal tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaintFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformations.h"
#include "garage/Livery.h"
#include "paint/CreatedDecalButtonNGUI.h"
#include "paint/ProjectorNGUI.h"
#include "paint/ServerPrefs.h"
#include "paint/TextureDecal.h"
#include "paint/WheelButton.h"
#include "profile/GameData.h"
#include "profile/InAppItem.h"
#include "ui/GuiManager.h"
#include "ui/UITextureDynamic.h"
#include "ui/UIToggle.h"

namespace {

using engine::Vector3;

// Works on the scene made by MakeEditorScene. Tests place decals first if they need them, enter
// with EnterEditor, use the tools as the buttons would, and judge the result by the car, the
// button list, the last toast or dialog and the log.
class PaintEditorTest : public PaintFixture {
protected:
    ProjectorNGUI& Editor() { return *scene.editor; }
    // An empty string stands for no toast, which spares the tests a null check; LastDialog does
    // the same for dialogs.
    static std::string LastToast() { return GuiManager::lastLabel ? GuiManager::lastLabel->name() : std::string(); }
    static std::string LastDialog() { return GuiManager::lastMsg ? GuiManager::lastMsg->name() : std::string(); }
    // Decals on the car before the editor opens.
    void PlaceDecals(int count) {
        // Even positions get "dot" and odd ones "bar". The decals go straight onto the car, so
        // this has to run before EnterEditor, which makes the buttons for them.
        for (int i = 0; i < count; ++i)
            scene.car->Decals.push_back(Decal(scene.car, i % 2 ? "bar" : "dot", Vector3(0, 1, -3), engine::Quaternion::identity(),
                                              Vector3(0.5f, 0.5f, 17)));
    }
    // at() throws on a bad index, and a negative one becomes a huge unsigned number and throws as
    // well, so a wrong button fails the test instead of reading past the list.
    CreatedDecalButtonNGUI& Button(int i) { return *Editor().allCreatedDecals.at(static_cast<std::size_t>(i)); }
    void Select(int i) { Button(i).OnClick(); }
    // Raw pointers serve as identities, so a test can tell a moved decal from an equal copy. They
    // do not keep a decal alive.
    std::vector<TextureDecal*> Order() const {
        std::vector<TextureDecal*> out;
        for (auto& d : scene.car->Decals) out.push_back(d.get());
        return out;
    }
    // Every button shows the decal at its position.
    void ExpectButtonsInDecalOrder() {
        // The sizes must match before the loop indexes both lists. A failed ASSERT leaves just
        // this helper, and the calling test goes on.
        ASSERT_EQ(Editor().allCreatedDecals.size(), scene.car->Decals.size());
        for (std::size_t i = 0; i < scene.car->Decals.size(); ++i)
            EXPECT_EQ(Editor().allCreatedDecals[i]->decal, scene.car->Decals[i]) << i;
    }
    // Suits an unchanged car, since with changes StopEdit asks first and the editor stays open.
    // The 1.1 seconds let leaving finish and outlast the one-second guard against double taps.
    void Leave() {
        Editor().StopEdit();
        RunSeconds(1.1);
    }
};

TEST_F(PaintEditorTest, TheEntryShowsForTheBasicLiveryOfAnUnlockedCarAndRefusesOtherwise) {
    MakeEditorScene();
    Livery painted;
    painted.id = "flames";
    struct Case {
        const char* name;
        bool enableEdit;
        bool locked;
        Livery* livery;
        // Showing the button and accepting the tap are separate: the second row hides it yet lets
        // a call enter, the fourth shows it yet refuses.
        bool shown;
        bool enters;
    };
    const Case cases[] = {
        {"basic livery, unlocked", true, false, nullptr, true, true},
        {"edit not enabled", false, false, nullptr, false, true},
        {"locked car", true, true, nullptr, false, false},
        {"another livery", true, false, &painted, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectorNGUI::EnableEdit = c.enableEdit;
        scene.entry->isLocked = c.locked;
        Livery::SelectedLivery = c.livery;
        // The button's visibility is brought up to date by a frame, not by setting the flags.
        RunFrames(1);
        EXPECT_EQ(scene.customize->activeSelf(), c.shown);
        Editor().CustomizeClicked();
        EXPECT_EQ(ProjectorNGUI::EditMode(), c.enters);
        if (c.enters) {
            // EditMode changes at once with the tap, doEdit only after the transition, so the wait
            // comes between the two checks.
            RunSeconds(1.1);
            EXPECT_TRUE(Editor().doEdit);
            RunFrames(1);
            EXPECT_FALSE(scene.customize->activeSelf()) << "hidden while editing";
            Leave();
            EXPECT_FALSE(Editor().doEdit);
        }
    }
    // The static pointer would otherwise go on pointing at the local livery after the test has
    // ended.
    Livery::SelectedLivery = nullptr;
}

TEST_F(PaintEditorTest, EditingSwitchesOffTheSceneCamerasAndLeavingBringsThemBack) {
    MakeEditorScene();
    engine::Camera* gizmoCamera = Editor().GizmoCamera;
    auto* guiCamera = scene.guiCamera->GetComponent<engine::Camera>();
    auto* guiEvents = scene.guiCamera->GetComponent<engine::UICamera>();
    EnterEditor();
    ASSERT_TRUE(Editor().doEdit);
    EXPECT_EQ(Editor().projector.get(), scene.car);
    EXPECT_TRUE(scene.car->editMode);
    EXPECT_FALSE(scene.otherCamera->enabled());
    EXPECT_FALSE(guiCamera->enabled());
    EXPECT_FALSE(guiEvents->enabled());
    EXPECT_TRUE(scene.mainCamera->enabled());
    EXPECT_TRUE(scene.tipsCamera->enabled());
    EXPECT_TRUE(gizmoCamera->enabled()) << "the editor's own camera stays";
    // One entry although two cameras are off: the GUI camera takes no place in this list and has
    // to come back by its own route.
    ASSERT_EQ(Editor().restore.size(), 1u);
    EXPECT_TRUE(Editor().prepareScreenShot->activeSelf());

    // No change: back leaves without a dialog.
    Editor().StopEdit();
    // Edit mode ends immediately, while doEdit, the cameras and the rig's input follow when the
    // transition is over.
    EXPECT_FALSE(ProjectorNGUI::EditMode());
    EXPECT_EQ(LastDialog(), "");
    RunSeconds(1.1);
    EXPECT_FALSE(Editor().doEdit);
    EXPECT_FALSE(scene.car->editMode);
    EXPECT_TRUE(scene.otherCamera->enabled());
    EXPECT_TRUE(guiCamera->enabled());
    EXPECT_TRUE(guiEvents->enabled());
    EXPECT_TRUE(scene.rig->inputEnabled);
    EXPECT_FALSE(Editor().prepareScreenShot->activeSelf());
    EXPECT_FALSE(Editor().ButtonsPanel->activeSelf());
}

TEST_F(PaintEditorTest, WithoutAProjectorTheErrorIsLoggedAndBackStillLeaves) {
    // Builds the scene without a paintable car, so entering fails halfway: the cameras and tool
    // bar have already changed when the search for the projector comes up empty. Leaving has to
    // undo that.
    MakeEditorScene(false);
    EnterEditor();
    EXPECT_FALSE(Editor().doEdit);
    EXPECT_TRUE(log.Contains("Ca not find Car with TextureProjectot Script"));
    EXPECT_TRUE(Editor().ButtonsPanel->activeSelf()) << "the tool bar stays shown";
    Leave();
    // With no car there is nothing to compare, so no question about saving may appear.
    EXPECT_EQ(LastDialog(), "");
    EXPECT_FALSE(Editor().ButtonsPanel->activeSelf());
    EXPECT_TRUE(scene.otherCamera->enabled());
    EXPECT_TRUE(scene.guiCamera->GetComponent<engine::Camera>()->enabled());
    EXPECT_TRUE(scene.rig->inputEnabled);
}

TEST_F(PaintEditorTest, SavingStoresTheSnapshotLocallyInTheBackupAndTheJournal) {
    MakeEditorScene();
    // Remembered rather than assumed to be zero, because the count belongs to the shared game
    // data.
    const int saves = GameData::Current()->saveDecalCount;
    EnterEditor();
    Editor().AddDecal("dot", false, 0.1f, 15, true, 0);
    // The new decal makes the snapshot differ from lastSaved, so the editor asks instead of
    // leaving.
    Editor().StopEdit();
    EXPECT_NE(LastDialog().find("SaveConfirmation"), std::string::npos) << LastDialog();
    EXPECT_TRUE(Editor().doEdit) << "waiting for the answer";
    Editor().OnMessageSave();
    GuiManager::DestroyLastMessage();   // what the dialog's button does after its message
    // One text is compared with the local preference, lastSaved and the logged server entry, so
    // the three cannot drift apart unnoticed.
    const std::string text = scene.car->Snapshot().GetString();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("Dodge_Challenger_projector"), text);
    EXPECT_EQ(scene.car->lastSaved.GetString(), text);
    EXPECT_EQ(ServerPrefs::Queued(), 1u);
    EXPECT_TRUE(log.Contains("ServerPrefs.Set( Dodge_Challenger_projector, " + text + " )"));
    EXPECT_EQ(GameData::Current()->saveDecalCount, saves + 1);
    EXPECT_EQ(LastToast(), "Messages/SaveDecal");
    RunSeconds(1.1);
    EXPECT_FALSE(Editor().doEdit);
    EXPECT_EQ(scene.car->Decals.size(), 1u);

    // What was saved counts as unchanged the next time.
    EnterEditor();
    // Saving has moved lastSaved along with the car, so an untouched second session ends without a
    // question.
    Editor().StopEdit();
    EXPECT_EQ(LastDialog(), "");
}

TEST_F(PaintEditorTest, DiscardingReturnsTheCarToTheSavedLook) {
    MakeEditorScene();
    EnterEditor();
    // Taken before the first change, as the look to which discarding has to return.
    const std::string saved = scene.car->lastSaved.GetString();
    Editor().AddDecal("dot", false, 0.1f, 15, true, 0);
    // Opens the body tab so that the swatch goes to the car's paint. The car now differs in decals
    // and in colour, and discarding has to undo both.
    Editor().ToggleBodyPaint();
    Editor().OnColorPressed(engine::Color(0, 0, 1, 1));
    EXPECT_EQ(scene.car->bodyColor, engine::Color(0, 0, 1, 1));
    Editor().StopEdit();
    Editor().OnMessageDiscard();
    EXPECT_TRUE(scene.car->Decals.empty());
    EXPECT_EQ(scene.car->Snapshot().GetString(), saved);
    // Discarding must not write either: no local key appears and nothing is queued for the server.
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("Dodge_Challenger_projector"));
    EXPECT_EQ(ServerPrefs::Queued(), 0u);
    RunSeconds(1.1);
    EXPECT_FALSE(Editor().doEdit);
}

TEST_F(PaintEditorTest, DoubleTapsOnTheEntryAndTheBackButtonAreIgnoredForASecond) {
    MakeEditorScene();
    EnterEditor();
    // Keeps the car unsaved throughout, so any accepted back press opens the dialog. An empty
    // dialog name below therefore means that the press was ignored.
    Editor().AddDecal("dot", false, 0.1f, 15, true, 0);
    Editor().StopEdit();
    ASSERT_TRUE(GuiManager::lastMsg);
    // Closes the dialog without an answer, so neither saving nor discarding happens and the next
    // press meets the same unsaved car.
    GuiManager::DestroyLastMessage();
    RunFrames(1);
    Editor().StopEdit();
    EXPECT_EQ(LastDialog(), "") << "a second back within a second";
    Editor().CustomizeClicked();
    EXPECT_FALSE(ProjectorNGUI::EditMode()) << "the entry's own guard still holds";
    // Outlasts both guards; after it the entry and the back button work again.
    RunSeconds(1.1);
    Editor().CustomizeClicked();
    EXPECT_TRUE(ProjectorNGUI::EditMode());
    Editor().StopEdit();
    EXPECT_NE(LastDialog(), "");
}

TEST_F(PaintEditorTest, ACameraDestroyedWhileEditingIsReportedAndTheOthersReturn) {
    MakeEditorScene();
    // Created before entering, so it is switched off and listed for restoring next to otherCamera.
    auto* extra = engine::GameObject::Create("MirrorCamera")->AddComponent<engine::Camera>();
    EnterEditor();
    ASSERT_EQ(Editor().restore.size(), 2u);
    // Leaves a dead entry in the restore list. Leaving has to log it and carry on to the live one,
    // then empty the list for the next session.
    engine::DestroyImmediate(scene.otherCamera->gameObject());
    Leave();
    EXPECT_TRUE(log.Contains("camera is null"));
    EXPECT_TRUE(extra->enabled());
    EXPECT_TRUE(Editor().restore.empty());
}

TEST_F(PaintEditorTest, AtMostFiftyDecalsAndATileReplacesTheSelectedPicture) {
    MakeEditorScene();
    // One below the limit, so the next tile still adds a decal and the one after that is refused.
    PlaceDecals(49);
    EnterEditor();
    ExpectButtonsInDecalOrder();
    EXPECT_EQ(scene.count->text(), "49/50");
    Editor().AddDecal("dot", false, 0.1f, 15, true, 0);
    EXPECT_EQ(scene.count->text(), "50/50");
    // A new decal goes to position 0 and pushes the others back by one.
    TextureDecal* added = scene.car->Decals.front().get();
    EXPECT_EQ(scene.car->Active.get(), added);
    EXPECT_EQ(added->localScale, Vector3(1, 1, 17));
    EXPECT_EQ(CreatedDecalButtonNGUI::lastSelected.get(), &Button(0));
    // Cloning meets the same limit as adding, so this must leave the count at 50.
    Editor().CloneDecal();
    // Drops the selection, so the following AddDecal is a real attempt to add and not a change of
    // picture.
    Editor().SaveDecal();
    Editor().AddDecal("dot", false, 0.1f, 15, true, 0);
    EXPECT_EQ(scene.car->Decals.size(), 50u);
    EXPECT_EQ(scene.count->text(), "50/50");
    ExpectButtonsInDecalOrder();

    // With a decal selected a tile gives it its picture, shown with the 8-bit shader.
    Select(3);
    // The arguments arrive in order as picture, text flag, scale limits, coloured flag and group.
    // The limit of fifty does not stand in the way, since no decal is added.
    Editor().AddDecal("bar", true, 0.5f, 4, false, 7);
    const TextureDecal& third = *scene.car->Decals[3];
    EXPECT_EQ(third.imageFile, "bar");
    EXPECT_TRUE(third.isText);
    EXPECT_FALSE(third.colored);
    EXPECT_EQ(third.groupId, 7);
    EXPECT_EQ(third.maxScale, 4.0f);
    EXPECT_EQ(Button(3).image->File(), "bar");
    ASSERT_TRUE(Button(3).image->shader);
    EXPECT_EQ(Button(3).image->shader, engine::Shader::Find(CreatedDecalButtonNGUI::kPlainShader));
    EXPECT_EQ(scene.car->Decals.size(), 50u);
}

TEST_F(PaintEditorTest, ReorderingCloningDeletingAndClearingKeepTheButtonsInDecalOrder) {
    MakeEditorScene();
    PlaceDecals(3);
    EnterEditor();
    const std::vector<TextureDecal*> start = Order();

    // At the ends nothing moves.
    Select(0);
    Editor().BringDecalFront();
    Select(2);
    Editor().SendDecalBack();
    EXPECT_EQ(Order(), start);

    Select(1);
    Editor().BringDecalFront();
    EXPECT_EQ(Order(), (std::vector<TextureDecal*>{start[1], start[0], start[2]}));
    // The selection has to follow the decal to its new position, or the next move would act on its
    // neighbour.
    EXPECT_EQ(Editor().selectedDecalButton.get(), &Button(0));
    ExpectButtonsInDecalOrder();
    Editor().SendDecalBack();
    // From 1, 0, 2 the first step back gives 0, 1, 2 and the second 0, 2, 1.
    Editor().SendDecalBack();
    EXPECT_EQ(Order(), (std::vector<TextureDecal*>{start[0], start[2], start[1]}));
    ExpectButtonsInDecalOrder();

    // The copy goes in front of its source and is selected.
    Select(1);
    Editor().CloneDecal();
    ASSERT_EQ(scene.car->Decals.size(), 4u);
    TextureDecal* copy = scene.car->Decals[1].get();
    EXPECT_NE(copy, start[2]);
    EXPECT_EQ(copy->imageFile, start[2]->imageFile);
    EXPECT_EQ(scene.car->Decals[2].get(), start[2]);
    EXPECT_EQ(scene.car->Active.get(), copy);
    EXPECT_EQ(LastToast(), "Messages/CloneDecal");
    ExpectButtonsInDecalOrder();

    // Removes the selected copy and not its source, so the order from before cloning returns and
    // nothing stays selected.
    Editor().DeleteDecal();
    EXPECT_EQ(Order(), (std::vector<TextureDecal*>{start[0], start[2], start[1]}));
    EXPECT_FALSE(scene.car->Active);
    EXPECT_FALSE(CreatedDecalButtonNGUI::lastSelected);
    EXPECT_EQ(scene.count->text(), "3/50");
    EXPECT_EQ(LastToast(), "Messages/DeleteDecal");
    RunFrames(1);
    ExpectButtonsInDecalOrder();

    Editor().Clear();
    EXPECT_NE(LastDialog().find("DeleteConfirmation"), std::string::npos) << LastDialog();
    EXPECT_EQ(scene.car->Decals.size(), 3u) << "only the confirmation clears";
    // Delivers the confirmation by name, as a message, so the string has to match what the editor
    // listens for.
    Editor().ReceiveMessage("DoClear", {});
    EXPECT_TRUE(scene.car->Decals.empty());
    EXPECT_TRUE(Editor().allCreatedDecals.empty());
    EXPECT_EQ(scene.count->text(), "0/50");
    EXPECT_EQ(LastToast(), "Messages/Clear");
}

TEST_F(PaintEditorTest, FlipsToggleTheSelectedDecalAndAlwaysToast) {
    MakeEditorScene();
    PlaceDecals(1);
    EnterEditor();
    // Each row pairs a tool with the flag it should toggle, so a tool wired to the wrong flag is
    // caught.
    struct Case {
        void (ProjectorNGUI::*tool)();
        bool TextureDecal::*flag;
        const char* toast;
    };
    const Case cases[] = {{&ProjectorNGUI::FlipX, &TextureDecal::flipX, "Messages/FlipX"},
                          {&ProjectorNGUI::FlipY, &TextureDecal::flipY, "Messages/FlipY"},
                          {&ProjectorNGUI::Mirror, &TextureDecal::mirror, "Messages/Mirror"},
                          {&ProjectorNGUI::PaintThrough, &TextureDecal::paintThrough, "Messages/PaintThrough"}};
    TextureDecal& decal = *scene.car->Decals[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        (Editor().*c.tool)();
        // Without a selection the tool leaves the decal alone but still shows its toast.
        EXPECT_FALSE(decal.*c.flag) << "nothing selected";
        EXPECT_EQ(LastToast(), c.toast);
        Select(0);
        (Editor().*c.tool)();
        EXPECT_TRUE(decal.*c.flag);
        // The panel follows the selection in the editor's update, so a frame is needed after
        // selecting and again after SaveDecal.
        RunFrames(1);
        EXPECT_TRUE(Editor().DecalPaintPanel->activeSelf());
        // Also returns to no selection, which the first half of the next row relies on.
        Editor().SaveDecal();
        RunFrames(1);
        EXPECT_FALSE(Editor().DecalPaintPanel->activeSelf());
    }
    // Each flag was toggled once with the decal selected, so all four are on and the buttons must
    // show it when the decal is selected again.
    Select(0);
    RunFrames(1);
    EXPECT_TRUE(Editor().MirrorUI->State());
    EXPECT_TRUE(Editor().FlipXUI->State());
    EXPECT_TRUE(Editor().Gizmo->gameObject()->activeSelf());
    EXPECT_TRUE(Editor().DeleteDecalUI->activeSelf());
}

TEST_F(PaintEditorTest, SwatchesPaintTheSelectedDecalOnTheDecalTabAndTheBodyOnTheBodyTab) {
    MakeEditorScene();
    PlaceDecals(1);
    EnterEditor();
    const engine::Color red(1, 0, 0, 1);
    Editor().ToggleDecalPaint();
    Editor().OnColorPressed(red);
    // With nothing selected the colour is refused with a log line and the decal stays white.
    EXPECT_TRUE(log.Contains("No active decal found"));
    EXPECT_EQ(scene.car->Decals[0]->color, engine::Color::white());
    Select(0);
    Editor().OnColorPressed(red);
    EXPECT_EQ(scene.car->Decals[0]->color, red);
    // The button's picture takes the colour too, so the list matches the car.
    EXPECT_EQ(Button(0).image->TextureColor(), red);
    EXPECT_EQ(scene.car->bodyColor, engine::Color::white());

    RunSeconds(1.0);
    Editor().ToggleBodyPaint();
    Editor().OnColorPressed(engine::Color(0, 1, 0, 1));
    EXPECT_EQ(scene.car->bodyColor, engine::Color(0, 1, 0, 1));
    // The decal is still selected here, so it is the open tab, not the selection, that decides
    // where the colour goes.
    EXPECT_EQ(scene.car->Decals[0]->color, red);
}

TEST_F(PaintEditorTest, WheelsGoOnTheChosenAxlesAndALockedOneIsOnlyShownUntilTheTabCloses) {
    MakeEditorScene();
    EnterEditor();
    scene.car->wheelTypeFront = scene.car->wheelTypeRear = 1;
    struct Case {
        void (ProjectorNGUI::*axle)();
        int wheel;
        bool unlocked;
        int front, rear;   // stored afterwards
        const char* toast;
    };
    // The rows build on each other from front and rear 1: wheel 4 gives 4/1, wheel 5 gives 4/5,
    // wheel 6 gives 6/6. The locked wheel 8 leaves 6/6 stored, so their order matters.
    const Case cases[] = {
        {&ProjectorNGUI::setWheelTypeToFront, 4, true, 4, 1, "Messages/FrontWheel"},
        {&ProjectorNGUI::setWheelTypeToRear, 5, true, 4, 5, "Messages/RearWheel"},
        {&ProjectorNGUI::setWheelTypeToBoth, 6, true, 6, 6, "Messages/BothWheels"},
        {&ProjectorNGUI::setWheelTypeToBoth, 8, false, 6, 6, "Messages/BothWheels"},
    };
    for (const Case& c : cases) {
        (Editor().*c.axle)();
        EXPECT_EQ(LastToast(), c.toast);
        Editor().OnWheelPressed(c.wheel, c.unlocked);
        EXPECT_EQ(scene.car->wheelTypeFront, c.front);
        EXPECT_EQ(scene.car->wheelTypeRear, c.rear);
    }
    EXPECT_EQ(scene.car->lastFrontWheelVisualized, 8) << "the locked wheel is shown";
    EXPECT_TRUE(Editor().bothWheelsToggle->State());
    EXPECT_FALSE(Editor().frontWheelToggle->State());

    // Choosing an axle taps the button of the wheel shown on it.
    auto* wheelObject = engine::GameObject::Create("wheel 8");
    wheelObject->AddComponent<WheelButton>()->WheelType = 8;
    // Unlocked, so the tap that follows from choosing an axle may store the wheel and not just
    // show it.
    wheelObject->AddComponent<InAppItem>()->unlock = true;
    // The rear axle still shows the locked preview, wheel 8. Its button is now tapped for the rear
    // alone, so the stored pair goes from 6/6 to 6/8.
    Editor().setWheelTypeToRear();
    EXPECT_EQ(scene.car->wheelTypeRear, 8);
    EXPECT_EQ(scene.car->wheelTypeFront, 6);

    // Closing the rims tab shows the stored wheels again.
    Editor().ToggleRimPaint();
    RunSeconds(0.5);
    ASSERT_TRUE(Editor().RimPanel->activeSelf());
    // The rear is still the chosen axle, so the preview of the locked 9 appears there.
    Editor().OnWheelPressed(9, false);
    EXPECT_EQ(scene.car->lastRearWheelVisualized, 9);
    // Closing drops previews: the rear goes from 9 back to its stored 8, and the front shows 6,
    // not the 8 previewed earlier.
    Editor().ToggleRimPaint();
    EXPECT_EQ(scene.car->lastFrontWheelVisualized, 6);
    EXPECT_EQ(scene.car->lastRearWheelVisualized, 8);
}

TEST_F(PaintEditorTest, HidingTheInterfaceTakesTheOpenPanelsClipOrHalfASecond) {
    MakeEditorScene();
    EnterEditor();
    // The result is a time in seconds for the caller to wait. With no panel open it is the fixed
    // half second.
    EXPECT_FLOAT_EQ(Editor().HideGUI(), 0.5f);
    // Brings the interface back, so the second measurement starts with it shown.
    Editor().ShowGUI();
    Editor().ToggleDecalPaint();
    RunSeconds(0.5);
    ASSERT_TRUE(Editor().DecalPanel->activeSelf());
    EXPECT_FALSE(Editor().ButtonsPanel->activeSelf());
    // Now the length of the decal panel's clip, 0.4 seconds, is returned instead of the fixed
    // value.
    EXPECT_FLOAT_EQ(Editor().HideGUI(), 0.4f);
}

TEST_F(PaintEditorTest, LeavingWithThePropsTabOpenLetsItOpenWithOneTapNextTime) {
    MakeEditorScene();
    EnterEditor();
    Editor().ToggleProps();
    RunSeconds(0.5);
    ASSERT_TRUE(Editor().PropsPanel->activeSelf());
    Leave();
    EXPECT_FALSE(Editor().PropsPanel->activeSelf());
    // The tab's toggle has to be reset with the panel. If it stayed on, the first tap next time
    // would switch it off and the panel would need a second one.
    EXPECT_FALSE(scene.propsTab->State());
    RunSeconds(1.0);
    EnterEditor();
    Editor().ToggleProps();
    // Checked right after a single tap; the panel itself follows once its opening has had time to
    // run.
    EXPECT_TRUE(scene.propsTab->State());
    RunSeconds(0.5);
    EXPECT_TRUE(Editor().PropsPanel->activeSelf());
}

} // namespace
