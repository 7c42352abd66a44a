/*
 * Presses the back key on a GuiManager tree and checks which thing gives way: the deepest open
 * screen, the running game, the quit question in the garage, or something shown outside the tree.
 * A test pushes entries with PushGui, calls OnEscape or goes through the Escape key, then reads
 * the result with peek_gui, ElementsCount and CountNamed. The tree, the last message, the inbox
 * and tutorial flags and the load requests are static, so a test that changes one by hand has to
 * put it back before its next press means anything. A closed object may linger until the frame
 * ends, hence the single frames run before some checks.
 */
#include <functional>

#include "car/input/RelayGUIInput.h"
#include "engine/Input.h"
#include "garage/CameraRotate.h"
#include "platform/RoomClient.h"
#include "session/GameSession.h"
#include "session/arena/TeamSelection.h"
#include "social/InboxUIHandler.h"
#include "tests/ui/GuiManagerFixture.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/ShowTutorial.h"

namespace {

class BackKey : public GuiManagerFixture {
protected:
    // The base fixture comes first. The three names added after it are the ones the tests hand to
    // PushGui.
    void SetUp() override {
        GuiManagerFixture::SetUp();
        for (const char* name : {"Garage", "Paint", "Wheels"}) AddScreen(name);
    }
    // Gives null when no dialog is open or when it carries no Message, while a position past the
    // button list throws from at(). Callers dereference the result directly, so they first assert
    // that lastMsg is set. In the quit dialog, 0 confirms and 1 declines.
    static MessageButton* QuitButton(int index) {
        auto* message = GuiManager::lastMsg ? GuiManager::lastMsg->GetComponent<Message>() : nullptr;
        return message ? message->Buttons.at(static_cast<std::size_t>(index)).get() : nullptr;
    }
};

TEST_F(BackKey, PopIgnoresADeadDeepestEntryTheBackKeyRemovesItAndClosesTheNext) {
    GuiManager::PushGui("Garage", "");
    GuiManager::PushGui("Paint", "Garage");
    // Destroying the returned object leaves its tree entry behind, which is the state under test:
    // an entry for Wheels with nothing on screen.
    engine::DestroyImmediate(GuiManager::PushGui("Wheels", "Garage"));   // destroyed from outside

    GuiManager::Pop();
    // Paint and the dead Wheels are both still listed, so Pop has removed neither.
    EXPECT_EQ(GuiManager::peek_gui("Garage")->childs.size(), 2u);

    // One press takes the list from two entries to none: the dead one is reported and dropped, and
    // the press then goes on to Paint instead of being spent.
    GuiManager::OnEscape();
    EXPECT_TRUE(debugLog.Has("Can not find Wheels"));
    EXPECT_TRUE(GuiManager::peek_gui("Garage")->childs.empty());
    EXPECT_EQ(CountNamed("Paint"), 0);     // made again, then closed
    EXPECT_EQ(CountNamed("Garage"), 1);
}

TEST_F(BackKey, EscapeKeyClosesTheDeepestScreenAndFreesTheGarageCamera) {
    auto* camera = engine::GameObject::Create("Garage Camera")->AddComponent<CameraRotate>();
    GuiManager::PushGui("Garage", "");
    GuiManager::PushGui("Paint", "Garage");
    // Large enough that the countdown over two frames stays above 999, so a reset to zero cannot
    // be mistaken for normal ticking.
    camera->DisableRotating = 1000.0f;

    engine::Input::SetKey(engine::KeyCode::Escape, true);
    RunFrames(1);
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    RunFrames(1);
    EXPECT_EQ(CountNamed("Paint"), 0);
    EXPECT_GT(camera->DisableRotating, 999.0f);     // a root is still open: held (the rig counts down)

    // This press closes Garage, the last root, and that is when the hold on the camera drops to
    // exactly zero.
    GuiManager::OnEscape();
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
    EXPECT_EQ(camera->DisableRotating, 0.0f);
}

// No scene is loaded by the test, so the fixture's own scene decides. One press must give one
// pause call and leave neither an entry nor a dialog.
TEST_F(BackKey, NothingOpenInADrivingScenePausesTheGame) {
    engine::GameObject::Create("Relay")->AddComponent<RelayGUIInput>();
    auto* session = engine::GameObject::Create("Session")->AddComponent<GameSession>();
    GuiManager::OnEscape();
    EXPECT_EQ(session->pauseGameCalls, 1);
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
    EXPECT_FALSE(GuiManager::lastMsg);
}

TEST_F(BackKey, GarageOpensTheQuitConfirmationAsTheOnlyRoot) {
    LoadScene("MainmenuGarage");
    GuiManager::OnEscape();
    ASSERT_TRUE(GuiManager::lastMsg);
    EXPECT_EQ(GuiManager::lastMsg->name(), "Messages/ApplicationQuitConfirmation");
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    // An empty name asks peek_gui for the root entry, which must be the dialog itself.
    EXPECT_EQ(GuiManager::peek_gui("")->guiObj.get(), GuiManager::lastMsg.get());

    engine::GameObject* manager = GuiManager::instance()->gameObject();
    // The buttons act by sending a named action to the manager's object, so renaming either
    // handler breaks the dialog without a compile error.
    EXPECT_EQ(QuitButton(0)->Receiver.get(), manager);
    EXPECT_EQ(QuitButton(0)->Action, "onQuitApplication");
    EXPECT_EQ(QuitButton(1)->Receiver.get(), manager);
    EXPECT_EQ(QuitButton(1)->Action, "ignoreQuitApplication");

    QuitButton(0)->OnPress(true);
    ASSERT_EQ(ProgressLoadingLevel::requests.size(), 1u);
    EXPECT_EQ(ProgressLoadingLevel::requests[0].levelName, "ExitScene");
    EXPECT_FALSE(ProgressLoadingLevel::requests[0].sync);
    RunFrames(1);

    // The entry of the closed dialog stays; the next press removes it and asks again.
    GuiManager::OnEscape();
    ASSERT_TRUE(GuiManager::lastMsg);
    QuitButton(1)->OnPress(true);
    RunFrames(1);
    EXPECT_FALSE(GuiManager::lastMsg);
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    GuiManager::OnEscape();
    EXPECT_EQ(CountNamed("Messages/ApplicationQuitConfirmation"), 1);
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    // Still the one request from the first confirmation: declining must not start a load.
    EXPECT_EQ(ProgressLoadingLevel::requests.size(), 1u);
}

TEST_F(BackKey, InTheGarageWhatIsShownOutsideTheTreeTakesTheBackKeyBeforeTheQuestion) {
    LoadScene("MainmenuGarage");
    InboxUIHandler* inbox = engine::GameObject::Create("Inbox")->AddComponent<InboxUIHandler>();
    inbox->guiCamera = engine::GameObject::Create("InboxCamera");
    const struct {
        const char* what;
        std::function<void()> show, hide;
    } cases[] = {
        {"a dialog waiting for its answer", [] { GuiManager::ShowCustomMessage("Saved"); },
         [] { engine::DestroyImmediate(GuiManager::lastMsg.get()); }},
        {"the inbox, which goes back itself", [] { InboxUIHandler::isVisible = true; },
         [] { EXPECT_FALSE(InboxUIHandler::isVisible) << "the inbox hid itself"; }},
        {"the first start's tutorial", [] { ShowTutorial::IsVisible = true; }, [] { ShowTutorial::IsVisible = false; }},
    };
    // Each pass shows one thing, presses back and hides it again. Without the hide step a leftover
    // would also swallow the final press, which expects the question.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        GuiManager::OnEscape();
        EXPECT_EQ(CountNamed("Messages/ApplicationQuitConfirmation"), 0);
        c.hide();
    }
    EXPECT_FALSE(inbox->guiCamera->activeSelf()) << "the inbox's camera went off with it";
    GuiManager::OnEscape();
    EXPECT_EQ(CountNamed("Messages/ApplicationQuitConfirmation"), 1) << "the garage itself asks";
}

TEST_F(BackKey, OtherScenesDoNothingWhenNothingIsOpen) {
    LoadScene("EmptyScene");
    GuiManager::OnEscape();
    EXPECT_EQ(GuiManager::ElementsCount(), 0);
    EXPECT_FALSE(GuiManager::lastMsg);
}

// Unlike the garage case with an empty tree, the inbox does not use up the press here: one
// OnEscape hides it and closes Paint as well.
TEST_F(BackKey, VisibleInboxGoesBackAndTheDeepestScreenClosesToo) {
    auto* inbox = engine::GameObject::Create("Inbox")->AddComponent<InboxUIHandler>();
    InboxUIHandler::isVisible = true;
    GuiManager::PushGui("Garage", "");
    GuiManager::PushGui("Paint", "Garage");
    GuiManager::OnEscape();
    EXPECT_FALSE(InboxUIHandler::isVisible);
    (void)inbox;
    EXPECT_EQ(CountNamed("Paint"), 0);
    EXPECT_EQ(CountNamed("Garage"), 1);
}

// With a team set, the press is spent on switching off the overlay and Garage stays, leaving one
// element. Without a team the overlay stays active and the press closes Garage, leaving none.
TEST_F(BackKey, SideChoiceOverlayIsOnlyDeactivatedOnceATeamIsSet) {
    for (bool teamSet : {true, false}) {
        // The first pass ends with Garage still open, so the tree is emptied before the counts are
        // taken again.
        GuiManager::ClearGui();
        platform::RoomClient client;
        platform::RoomClient::SetGame(&client);
        if (teamSet) client.LocalPlayer().customProperties.Set(std::string("FootballTeam"), std::int32_t{1});
        auto* overlay = engine::GameObject::Create("Team Selection");
        overlay->AddComponent<TeamSelection>();
        GuiManager::PushGui("Garage", "");
        // Drops what the setup logged, so the text searched for below can come only from this
        // press.
        debugLog.Clear();

        GuiManager::OnEscape();
        EXPECT_EQ(overlay->activeSelf(), !teamSet);
        EXPECT_EQ(debugLog.Has("================ escape "), teamSet);
        EXPECT_EQ(GuiManager::ElementsCount(), teamSet ? 1 : 0);
        engine::DestroyImmediate(overlay);
        // The client lives on this pass's stack, so the global pointer has to be cleared before it
        // goes out of scope.
        platform::RoomClient::SetGame(nullptr);
    }
}

} // namespace
