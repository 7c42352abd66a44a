/*
 * Loads screens from templates, keeps them in one process-wide tree and answers the back key from
 * it. A resource name goes through createGui to a named copy, which SetGui or PushGui then places
 * at the root or under a parent. SetGui at the root clears the tree first, while PushGui adds to
 * what is there. The scene component polls the key in OnFrame and, while active, clears the shared
 * tree whenever a scene loads. OnEscape closes at most one live screen of the tree per press and
 * turns to OnNothingOpen when the tree and the inbox had nothing to go back from.
 */
#include "ui/GuiManager.h"

#include <exception>

#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "platform/RoomClient.h"
#include "session/GameSession.h"
#include "session/arena/TeamSelection.h"
#include "social/InboxUIHandler.h"
#include "startup/NetworkChecker.h"
#include "ui/BackKeyTarget.h"
#include "ui/DialogBuilder.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageInput.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/ShowTutorial.h"
#include "ui/UILabelDynamic.h"

engine::Ref<engine::GameObject> GuiManager::asyncLoaded;
engine::Ref<engine::GameObject> GuiManager::lastMsg;
engine::Ref<engine::GameObject> GuiManager::lastProgress;
engine::Ref<engine::GameObject> GuiManager::profileReloaded;
engine::Ref<engine::GameObject> GuiManager::dailyReward;
engine::Ref<engine::GameObject> GuiManager::lastLabel;
engine::Ref<engine::GameObject> GuiManager::lastAch;
engine::Ref<GuiManager> GuiManager::instance_;
// The tree gets createGui as its loader, so a screen it asks for by name is logged and named like
// one loaded here.
GuiScreenTree GuiManager::tree_{[](const std::string& name) { return GuiManager::createGui(name); }};

namespace {

// The room service's local player has chosen a side.
bool LocalPlayerHasTeam() {
    const platform::RoomClient* client = platform::RoomClient::Game();
    return client && client->LocalPlayer().customProperties.Contains("FootballTeam");
}

void LogMissing(const std::string& resource) { Debug::LogError("Can not find resource : " + resource); }

engine::GameObject* InstantiateNamed(const engine::GameObject* original, const std::string& name) {
    engine::GameObject* copy = engine::Instantiate(original);
    if (copy) copy->SetName(name);
    return copy;
}

} // namespace

GuiManager::GuiManager() {
    // Messages arrive under these strings, so renaming a method must not change them.
    RegisterMessage("onQuitApplication", &GuiManager::onQuitApplication);
    RegisterMessage("ignoreQuitApplication", &GuiManager::ignoreQuitApplication);
    RegisterMessage("onPlayerNameChanged", &GuiManager::onPlayerNameChanged);
}

GuiManager* GuiManager::instance() {
    // An empty reference starts a new search, and a scene without the component gives null, so
    // callers check the result.
    if (!instance_) instance_ = engine::FindObjectOfType<GuiManager>();
    return instance_.get();
}

// ---- loading

engine::GameObject* GuiManager::createGui(const std::string& resource) {
    engine::GameObject* original = nullptr;
    try {
        // A load that throws and one that returns null end the same way: logged, with no object
        // made.
        original = engine::Resources::LoadTemplate(resource);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    if (!original) {
        LogMissing(resource);
        return nullptr;
    }
    return InstantiateNamed(original, resource);
}

// Checked like createGui: a missing template is logged and gives none.
engine::GameObject* GuiManager::createMessage(const std::string& resource) { return createGui(resource); }

// ---- the tree

engine::GameObject* GuiManager::SetGui(engine::GameObject* gui, const std::string& parent) {
    // Tested before the tree is cleared, so a failed load leaves the open screens as they are.
    if (!gui) {
        Debug::LogError("gui is null");
        return nullptr;
    }
    if (parent.empty()) {
        ClearGui();
        tree_.AddRoot(gui);
    } else if (!tree_.SetChild(parent, gui)) {
        Debug::LogError("Can not find : " + parent);
    }
    return gui;
}

engine::GameObject* GuiManager::SetGui(const std::string& resource, const std::string& parent) {
    return SetGui(createGui(resource), parent);
}

engine::GameObject* GuiManager::PushGui(engine::GameObject* guiObj, const std::string& parent) {
    if (!guiObj) return nullptr;
    if (parent.empty()) tree_.PushRoot(guiObj);
    else if (!tree_.PushChild(parent, guiObj)) Debug::LogError("Can not find : " + parent);
    return guiObj;
}

engine::GameObject* GuiManager::PushGui(const std::string& resource, const std::string& parent) {
    return PushGui(createGui(resource), parent);
}

void GuiManager::Pop() {
    auto deepest = tree_.Peek("");
    // Closes nothing when the deepest element's object is gone, unlike OnEscape, which goes on to
    // the next live one.
    if (deepest && deepest->guiObj) tree_.Close(deepest);
}

std::shared_ptr<GuiElement> GuiManager::peek_gui(const std::string& name) { return tree_.Peek(name); }

void GuiManager::handle_gui_escape(std::shared_ptr<GuiElement> gui) {
    if (gui) tree_.Close(std::move(gui));
}

void GuiManager::ClearGui() {
    tree_.DestroyAll();
    DestroyLastProgress();
    if (auto* camera = CameraRotate::instance.get()) {
        camera->DisableRotating = 0.0f;
        if (camera->inputEnabled) camera->ShowArrow();
    }
    if (InboxUIHandler::isVisible) {
        if (auto* inbox = InboxUIHandler::instance()) inbox->OnClose();
    }
}

void GuiManager::ClearGui(const std::string& guiName) { tree_.DropRoots(guiName); }

int GuiManager::ElementsCount() { return tree_.RootCount(); }

bool GuiManager::AnyScreenShown() { return tree_.AnyShown(); }

// Both strings are taken by value because the coroutine needs them after the caller's own may have
// gone.
engine::Routine GuiManager::AsyncSetGui(std::string resource, std::string parent) {
    auto request = engine::Resources::LoadAsync(resource);
    co_await engine::WaitFor(request);
    if (!request->templateObject) {
        LogMissing(resource);
        // Drops the result of an earlier load, so AsyncLoaded does not pass it off as this one's.
        asyncLoaded = nullptr;
        co_return;
    }
    asyncLoaded = SetGui(InstantiateNamed(request->templateObject, resource), parent);
}

namespace {
// Starts far below zero so that the first frames do not count as claimed.
int g_backKeyTakenFrame = -1000;
}

void GuiManager::TakeBackKey() { g_backKeyTakenFrame = engine::Time::frameCount(); }

void GuiManager::OnEscape() {
    // With the key taken in frame 100, presses in frames 100 and 101 are ignored and one in frame
    // 102 is handled. The extra frame covers a screen whose own update runs after this one.
    if (engine::Time::frameCount() - g_backKeyTakenFrame <= 1) return;
    // The team screen is only hidden, not destroyed, and only once a side is chosen. Before that
    // the press falls through to the steps below.
    if (auto* teams = TeamSelection::Instance.get();
        teams && teams->gameObject()->activeInHierarchy() &&
        LocalPlayerHasTeam()) {
        teams->gameObject()->SetActive(false);
        Debug::Log("================ escape ");
        return;
    }
    bool inboxWentBack = false;
    if (InboxUIHandler::isVisible) {
        if (auto* inbox = InboxUIHandler::instance()) {
            inbox->OnBack();
            inboxWentBack = true;
        }
    }
    // Elements whose object is already gone are closed without using up the press: with a dead
    // element above a live one, both close and the loop stops at the live one. It ends only
    // because Close takes the peeked element out of the tree.
    for (;;) {
        auto deepest = tree_.Peek("");
        if (!deepest) {
            if (!inboxWentBack) OnNothingOpen();   // the inbox was the screen it went back from
            break;
        }
        const bool alive = static_cast<bool>(deepest->guiObj);
        tree_.Close(deepest);
        if (alive) break;
    }
    // Runs last, so a quit dialog that OnNothingOpen has just put in the tree counts as open.
    if (ElementsCount() == 0 && CameraRotate::instance) CameraRotate::instance->DisableRotating = 0.0f;
}

// A destroyed object stays reachable until the end of its frame, hence the destroyPending test: a
// dialog already dismissed must not swallow the press.
void GuiManager::OnNothingOpen() {
    // Back goes one screen back: a dialog shown outside the tree waits for its answer, a
    // screen outside the tree closes, and only then does the race pause or the garage ask.
    if (lastMsg && lastMsg->activeInHierarchy() && !lastMsg->destroyPending()) return;
    if (ShowTutorial::IsVisible) return;   // the first start's tutorial ends by its own button
    if (BackKeyTarget::PressShown()) return;
    if (RelayGUIInput::instance) {
        if (GameSession::Instance) GameSession::Instance->PauseGame();
        return;
    }
    if (!NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name())) return;
    GuiManager* manager = instance();
    // The dialog is built before SetGui clears the tree, and a null from the builder leaves the
    // tree untouched.
    SetGui(ShowApplicationQuitConfirmation(manager ? manager->gameObject() : nullptr), "");
}

// ---- quit confirmation

engine::GameObject* GuiManager::ShowApplicationQuitConfirmation(engine::GameObject* sender) {
    return DialogBuilder::Show("ShowApplicationQuitConfirmation", {sender, {}, {}, -1.0f});
}

void GuiManager::onQuitApplication() { ProgressLoadingLevel::loadLevel("ExitScene", false); }

void GuiManager::ignoreQuitApplication() {}

void GuiManager::onPlayerNameChanged(MessageInput* input) {
    if (!input || !input->Owner || input->Owner->Buttons.empty() || !input->Owner->Buttons[0]) return;
    const std::string text = input->Text();
    // Empty text and "   " find no other character and hide the button, while " a" finds one at
    // index 1 and shows it.
    const bool blank = text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
    input->Owner->Buttons[0]->gameObject()->SetActive(!blank);
}

// ---- slots

void GuiManager::DestroyLastMessage() {
    if (lastMsg) engine::Destroy(lastMsg.get());
}

void GuiManager::DestroyLastProgress() {
    if (!lastProgress) return;
    // The tree must let go first, since the object itself lives on until the end of the frame.
    tree_.Forget(lastProgress.get());
    engine::Destroy(lastProgress.get());
}

void GuiManager::DestroyLastLabel() {
    if (lastLabel) engine::Destroy(lastLabel.get());
}

void GuiManager::ResetForTests() {
    tree_.Reset();
    for (auto* slot : {&asyncLoaded, &lastMsg, &lastProgress, &profileReloaded, &dailyReward, &lastLabel, &lastAch})
        *slot = nullptr;
    instance_ = nullptr;
}

// ---- the scene component

void GuiManager::OnActivated() {
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded.Subscribe(
        [](engine::Scene, engine::LoadSceneMode) { GuiManager::ClearGui(); });
}

void GuiManager::OnDeactivated() { sceneLoadedToken_.Reset(); }

void GuiManager::OnStart() {
    if (message) message->SetTextKey("");
}

void GuiManager::OnFrame() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnEscape();
}

void GuiManager::OnPhysicsStep() {
    if (!message || !message->enabled()) return;
    // With 0.05 left and a step of 0.02 the value runs 0.03, 0.01, -0.01, and the fourth step
    // hides the label. At the default of zero the first step hides it.
    if (messageTime > 0.0f) {
        messageTime -= engine::Time::fixedDeltaTime();
        return;
    }
    engine::Transform* t = message->transform();
    for (int i = 0; i < 3 && t; ++i) t = t->parent();
    engine::Camera* camera = t ? t->gameObject()->GetComponent<engine::Camera>() : nullptr;
    if (camera) camera->SetEnabled(false);
    else Debug::LogError("GuiManager : no camera three levels above the message label");
    // Also ends the work of later steps, which return at the enabled test above.
    message->SetEnabled(false);
    if (auto* label = message->Label()) label->SetEnabled(false);
}

void GuiManager::RemapReferences(const engine::ReferenceMap& map) { map.Remap(message); }
