/*
 * Drives GuiManager's tree of open screens and checks which screen objects exist, which entries
 * remain and which screen is deepest after each call. PushGui and SetGui add entries, while Pop
 * and ClearGui take them away. An entry outlives its object: covering a screen destroys the object
 * but keeps the entry, so that Pop can make the screen again. ElementsCount therefore counts root
 * entries, whereas CountNamed and FindNamed look at live objects. An empty parent means the root,
 * and peek_gui with an empty name gives the deepest open entry.
 */
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "garage/FadeInOutWidgets.h"
#include "garage/scrollerNextButton.h"
#include "social/InboxUIHandler.h"
#include "tests/ui/GuiManagerFixture.h"
#include "ui/GuiManager.h"

namespace {

// The names added in SetUp are the screens these tests can open. A name outside the list makes
// PushGui and SetGui return null, which the bad-input test relies on.
class ScreenTree : public GuiManagerFixture {
protected:
    void SetUp() override {
        GuiManagerFixture::SetUp();
        for (const char* name : {"Garage", "Shop", "Paint", "Decals", "Wheels", "Modes", "select_mode_gui"}) AddScreen(name);
    }
    // Counts direct children only, covered ones included. It also gives 0 when the parent has no
    // entry, so a 0 alone does not prove that the parent is open.
    static std::size_t ChildCount(const std::string& parent) {
        auto element = GuiManager::peek_gui(parent);
        return element ? element->childs.size() : 0;
    }
};

// An empty behaviour, needed because a routine has to be started on some component.
class RoutineHost : public engine::Behaviour {};

TEST_F(ScreenTree, RootOverRootDestroysTheCoveredOneAndClosingMakesItAgain) {
    // The Ref turns false once its object is destroyed, so the test can tell the first Garage from
    // the one made later under the same name.
    engine::Ref<engine::GameObject> garage(GuiManager::PushGui("Garage", ""));
    ASSERT_TRUE(garage);
    EXPECT_EQ(garage->name(), "Garage");
    GuiManager::PushGui("Shop", "");
    EXPECT_FALSE(garage);
    // Both roots are counted although only the Shop object is alive.
    EXPECT_EQ(GuiManager::ElementsCount(), 2);

    GuiManager::Pop();
    EXPECT_EQ(CountNamed("Shop"), 0);
    EXPECT_EQ(CountNamed("Garage"), 1);     // a fresh instance, the old one is gone
    // The kept entry must point at the new object, not at the destroyed one.
    EXPECT_EQ(GuiManager::peek_gui("")->guiObj.get(), FindNamed("Garage"));
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
}

TEST_F(ScreenTree, AScreenThatDestroysItselfKeepsItsEntryButIsNoLongerShown) {
    engine::GameObject* dialog = GuiManager::SetGui("Shop", "");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(GuiManager::AnyScreenShown());
    // The object is destroyed without telling the manager, so its entry stays counted while
    // AnyScreenShown has to look at the object itself.
    engine::DestroyImmediate(dialog);
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_FALSE(GuiManager::AnyScreenShown());
    // A covered root is gone too, but the child of a shown one counts.
    GuiManager::PushGui("Garage", "");
    engine::Ref<engine::GameObject> paint(GuiManager::PushGui("Paint", "Garage"));
    // With Paint destroyed, the true answer has to come from Garage, the parent entry above it.
    engine::DestroyImmediate(paint.get());
    EXPECT_TRUE(GuiManager::AnyScreenShown());
}

TEST_F(ScreenTree, AFinishedProgressIsNotMadeAgainWhenTheScreenAboveItCloses) {
    GuiManager::PushGui("Garage", "");
    // lastProgress is set by hand so that DestroyLastProgress has this screen as its target.
    GuiManager::lastProgress = GuiManager::PushGui("Modes", "Garage");   // a loading indicator
    GuiManager::DestroyLastProgress();
    // One frame passes before counting, so the check also holds if the object goes only at the end
    // of the frame.
    RunFrames(1);
    EXPECT_EQ(CountNamed("Modes"), 0);
    GuiManager::PushGui("Paint", "Garage");
    // Pop normally makes the covered sibling again. Here that sibling is the finished Modes, which
    // must be skipped, so Garage becomes the deepest entry.
    GuiManager::Pop();
    EXPECT_EQ(CountNamed("Modes"), 0);
    EXPECT_EQ(GuiManager::peek_gui("")->name, "Garage");
}

// The name decides the outcome. A second Paint under Garage takes the first one's place, leaving
// one entry, while Wheels stacks over Paint, giving two entries but one live object. Pop then
// removes Wheels and makes Paint again from its entry.
TEST_F(ScreenTree, ChildNamesakeIsReplacedAnotherNameStacks) {
    GuiManager::PushGui("Garage", "");
    GuiManager::PushGui("Paint", "Garage");
    GuiManager::PushGui("Paint", "Garage");
    EXPECT_EQ(ChildCount("Garage"), 1u);
    EXPECT_EQ(CountNamed("Paint"), 1);

    GuiManager::PushGui("Wheels", "Garage");
    EXPECT_EQ(ChildCount("Garage"), 2u);
    EXPECT_EQ(CountNamed("Paint"), 0);
    EXPECT_EQ(GuiManager::peek_gui("")->name, "Wheels");

    GuiManager::Pop();
    EXPECT_EQ(CountNamed("Wheels"), 0);
    EXPECT_EQ(CountNamed("Paint"), 1);
    EXPECT_EQ(GuiManager::peek_gui("")->name, "Paint");
}

TEST_F(ScreenTree, PushUnderAParentWithoutChildrenAddsTheChild) {
    GuiManager::PushGui("Garage", "");
    GuiManager::PushGui("Paint", "Garage");
    EXPECT_EQ(ChildCount("Garage"), 1u);
    // The child refers to its parent weakly, so the link has to be locked before it can be
    // compared.
    EXPECT_EQ(GuiManager::peek_gui("Paint")->parent.lock(), GuiManager::peek_gui("Garage"));
}

TEST_F(ScreenTree, SetGuiWithParentDestroysAllItsChildren) {
    GuiManager::PushGui("Garage", "");
    GuiManager::PushGui("Paint", "Garage");
    // Decals makes the tree three levels deep, which shows that SetGui also clears grandchildren.
    GuiManager::PushGui("Decals", "Paint");
    GuiManager::PushGui("Wheels", "Garage");    // covers Paint
    GuiManager::SetGui("Shop", "Garage");
    EXPECT_EQ(ChildCount("Garage"), 1u);
    // Counts cannot be negative, so a sum of zero proves that each of the three is zero.
    EXPECT_EQ(CountNamed("Wheels") + CountNamed("Paint") + CountNamed("Decals"), 0);
    EXPECT_EQ(GuiManager::peek_gui("")->name, "Shop");
}

TEST_F(ScreenTree, SetGuiAtTheRootClearsTheTreeAndTheWaitingIndicator) {
    GuiManager::PushGui("Garage", "");
    GuiManager::PushGui("Paint", "Garage");
    GuiManager::PushGui("Shop", "");
    engine::Ref<engine::GameObject> indicator(GuiManager::ShowPleaseWait());
    ASSERT_TRUE(indicator);
    // One call has to drop two roots, one with a child, as well as the indicator.
    GuiManager::SetGui("Wheels", "");
    RunFrames(1);
    EXPECT_FALSE(indicator);
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_EQ(CountNamed("Shop") + CountNamed("Paint"), 0);
    EXPECT_EQ(GuiManager::peek_gui("")->name, "Wheels");
}

TEST_F(ScreenTree, UnderAParentOffTheOpenPathNothingIsTracked) {
    GuiManager::PushGui("Garage", "");
    // SetGui goes first, then PushGui. Both must make the screen and return it, yet add no entry
    // anywhere.
    for (bool set : {true, false}) {
        engine::GameObject* shop = set ? GuiManager::SetGui("Shop", "Paint") : GuiManager::PushGui("Shop", "Paint");
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(ChildCount("Garage"), 0u);
        EXPECT_EQ(GuiManager::ElementsCount(), 1);
        // The manager holds no entry for this object, so the test destroys it itself before the
        // next pass.
        engine::DestroyImmediate(shop);
    }
    // One message from each of the two calls.
    EXPECT_EQ(debugLog.CountExact("Can not find : Paint"), 2u);
}

// Closing a screen named select_mode_gui also closes its parent, and the rule repeats if that
// parent has the same name.
TEST_F(ScreenTree, ClosingSelectModeGuiClosesItsParentInAChain) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> pushes;   // screen, parent
        int rootsLeft;
        // Empty when no screen is left open.
        std::string deepestLeft;
    };
    // In the first case select_mode_gui takes Modes with it and Garage stays. In the second its
    // parent is Garage, so the tree ends up empty. In the third the inner one closes the outer
    // one, which in turn closes Modes, and again Garage stays.
    const Case cases[] = {
        {{{"Garage", ""}, {"Modes", "Garage"}, {"select_mode_gui", "Modes"}}, 1, "Garage"},
        {{{"Garage", ""}, {"select_mode_gui", "Garage"}}, 0, ""},
        {{{"Garage", ""}, {"Modes", "Garage"}, {"select_mode_gui", "Modes"}, {"select_mode_gui", "select_mode_gui"}}, 1, "Garage"},
    };
    for (const auto& c : cases) {
        // The first case leaves Garage open, so the tree is emptied before each case.
        GuiManager::ClearGui();
        for (const auto& [screen, parent] : c.pushes) GuiManager::PushGui(screen, parent);
        GuiManager::Pop();
        EXPECT_EQ(GuiManager::ElementsCount(), c.rootsLeft);
        EXPECT_EQ(CountNamed("select_mode_gui") + CountNamed("Modes"), 0);
        auto deepest = GuiManager::peek_gui("");
        EXPECT_EQ(deepest ? deepest->name : "", c.deepestLeft);
    }
}

TEST_F(ScreenTree, ClearGuiResetsTheGarageCameraAndClosesTheInbox) {
    // The camera's DisableRotating must return to 0 in both passes, but the arrow gets its fader
    // only while the camera's input is enabled.
    for (bool inputEnabled : {true, false}) {
        auto* camera = engine::GameObject::Create("Garage Camera")->AddComponent<CameraRotate>();
        camera->guiObject = engine::GameObject::Create("GarageGUI");
        auto* arrow = engine::GameObject::Create("Arrow");
        arrow->transform()->SetParent(camera->guiObject->transform(), false);
        arrow->AddComponent<scrollerNextButton>();
        // A large non-zero start value, so that the 0 expected later must have been written by
        // ClearGui.
        camera->DisableRotating = 1000.0f;
        camera->inputEnabled = inputEnabled;
        auto* inbox = engine::GameObject::Create("Inbox")->AddComponent<InboxUIHandler>();
        InboxUIHandler::isVisible = true;
        GuiManager::PushGui("Garage", "");

        GuiManager::ClearGui();
        EXPECT_EQ(GuiManager::ElementsCount(), 0);
        EXPECT_EQ(camera->DisableRotating, 0.0f);
        // Shown again: the arrow gets its fader.
        EXPECT_EQ(engine::FindObjectOfType<FadeInOutWidgets>() != nullptr, inputEnabled);
        EXPECT_FALSE(InboxUIHandler::isVisible) << "the inbox closed at once: it has no animations";
        // The search above covers the whole scene, so a fader left from the first pass would spoil
        // the second, which expects none.
        for (auto* fader : engine::FindObjectsOfType<FadeInOutWidgets>()) engine::DestroyImmediate(fader->gameObject());
        engine::DestroyImmediate(camera->guiObject.get());
        engine::DestroyImmediate(camera->gameObject());
        engine::DestroyImmediate(inbox->gameObject());
    }
}

// Unlike Pop, clearing by name only forgets the entry: the Shop object stays alive and the covered
// Garage is not made again. A name that is not open changes nothing.
TEST_F(ScreenTree, ClearGuiByNameDropsRootsWithoutDestroyingOrMakingAgain) {
    GuiManager::PushGui("Garage", "");
    engine::Ref<engine::GameObject> shop(GuiManager::PushGui("Shop", ""));
    GuiManager::ClearGui("Shop");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_TRUE(shop);
    EXPECT_EQ(CountNamed("Garage"), 0);
    GuiManager::ClearGui("Paint");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
}

TEST_F(ScreenTree, AsyncSetGuiFillsAsyncLoadedAFrameLater) {
    auto* host = engine::GameObject::Create("host")->AddComponent<RoutineHost>();
    host->StartRoutine(GuiManager::AsyncSetGui("Garage", ""));
    // Starting the routine does not finish the load, so the result is still null here.
    EXPECT_EQ(GuiManager::AsyncLoaded(), nullptr);
    RunFrames(2);
    ASSERT_NE(GuiManager::AsyncLoaded(), nullptr);
    EXPECT_EQ(GuiManager::AsyncLoaded()->name(), "Garage");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);

    host->StartRoutine(GuiManager::AsyncSetGui("Missing screen", ""));
    RunFrames(2);
    // A failed load resets AsyncLoaded instead of leaving the earlier Garage in it, and the tree
    // keeps its one root.
    EXPECT_EQ(GuiManager::AsyncLoaded(), nullptr);
    EXPECT_TRUE(debugLog.Contains("Missing screen"));
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
}

TEST_F(ScreenTree, SceneLoadEmptiesTheTree) {
    GuiManager::PushGui("Garage", "");
    GuiManager::PushGui("Paint", "Garage");
    GuiManager::PushGui("Shop", "");
    // Entries survive the loss of their objects, so the tree has to be emptied explicitly on a
    // scene load.
    LoadScene("GuiTestScene");
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
}

TEST_F(ScreenTree, BadInputIsLoggedAndLeavesTheTree) {
    GuiManager::PushGui("Garage", "");
    // The cast picks the overload that takes an object, since a bare nullptr could also convert to
    // a string name.
    EXPECT_EQ(GuiManager::SetGui(static_cast<engine::GameObject*>(nullptr), ""), nullptr);
    EXPECT_TRUE(debugLog.Has("gui is null"));
    EXPECT_EQ(GuiManager::PushGui("No such screen", ""), nullptr);
    EXPECT_TRUE(debugLog.Contains("No such screen"));
    EXPECT_EQ(GuiManager::SetGui("No such screen", ""), nullptr);
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    // The failed calls must stop before they cover or clear anything, so the Garage object is
    // still alive.
    EXPECT_EQ(CountNamed("Garage"), 1);
}

} // namespace
