/*
 * Decides which parts of the race HUD are visible while pausing, watching and replaying goals, and
 * handles its buttons. Objects are reached by name through the restoreObjects list, by direct
 * references or through other singletons, and absent ones are skipped. Pausing records each listed
 * object's active flag before hiding it, and resuming writes the flags back, so a save has to
 * precede its restore. Button events arrive through the messages registered in the constructor,
 * while OnFrame keeps the match history button in step with replays.
 */
#include "race_view/hud/HudGUIManager.h"

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/ChangeTarget.h"
#include "race_view/cameras/SpectatorGui.h"
#include "race_view/cameras/WatcherGui.h"
#include "race_view/hud/TakeThings.h"
#include "rankings/AdManager.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "session/arena/TeamSelection.h"
#include "social/ChatView.h"
#include "ui/GuiManager.h"

engine::Ref<GUIManager> GUIManager::cached_;

namespace {
// Accepts null, so callers can pass the result of a lookup straight in.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
// Switches only the collider; the object itself stays active.
void SetCollider(engine::GameObject* object, bool on) {
    if (!object) return;
    if (auto* collider = object->GetComponent<engine::Collider>()) collider->SetEnabled(on);
}
// Having no session counts as offline.
bool Online() {
    GameSession* session = GameSession::Instance.get();
    return session && session->isOnline();
}
} // namespace

GUIManager::GUIManager() {
    RegisterMessage("Resume", &GUIManager::Resume);
    RegisterMessage("ShowSettings", &GUIManager::ShowSettings);
    RegisterMessage("ShowTeamSelection", &GUIManager::ShowTeamSelection);
    RegisterMessage("ShowHideSettingMenu", &GUIManager::ShowHideSettingMenu);
    RegisterMessage("OnEscape", &GUIManager::OnEscape);
    RegisterMessage("ProModeClicked", &GUIManager::ProModeClicked);
    RegisterMessage("FreeNosAd", &GUIManager::FreeNosAd);
    RegisterMessage("OnAdOpen", &GUIManager::OnAdOpen);
    RegisterMessage("OnAdClose", &GUIManager::OnAdClose);
    RegisterRoutine("initChat", &GUIManager::initChat);
}

GUIManager* GUIManager::instance() {
    if (!cached_) cached_ = engine::FindObjectOfType<GUIManager>();
    return cached_.get();
}

void GUIManager::OnCreate() {
    // The first instance keeps the cache; instance() searches the scene only when it is empty.
    if (!cached_) cached_ = this;
    replayObjectList.clear();
}

void GUIManager::OnStart() {
    restoreObjectList.clear();
    // Looked up once here; ShowHidePauseMenu later tints this label.
    if (teamButton) teamLabel = ZDUtiles::findChildByName<engine::UILabel>(teamButton.get(), "Label", false);
}

void GUIManager::OnDestroyed() {
    // Only the cached instance clears the cache, so destroying another one leaves the current one
    // reachable.
    if (cached_.get() == this) cached_ = nullptr;
}

engine::GameObject* GUIManager::RestoreObject(const std::string& name) const {
    // Goes through held references instead of searching the scene, so an object that has been
    // switched off can still be found and switched on again. The first match wins, and empty slots
    // are passed over.
    for (const auto& object : restoreObjects) {
        if (object && object->name() == name) return object.get();
    }
    return nullptr;
}

void GUIManager::SetNamed(const char* name, bool active) const { SetActive(RestoreObject(name), active); }

void GUIManager::showGUI(bool isVisible) {
    if (!GameManager::IsFullReplay) {
        TakeThings* things = TakeThings::instance.get();
        if (things && things->CarControlsObj) things->CarControlsObj->gameObject()->SetActive(isVisible);
    }
    SetNamed("Anchor - FPS", isVisible);
    SetNamed("Anchor - Director", isVisible);
    if (RelayGUIInput* relay = RelayGUIInput::instance.get()) {
        // The relay is told the state either way: its controls are on only when the HUD is visible
        // and this is neither a full replay nor a watcher's session.
        relay->enableControls(isVisible && !GameManager::IsFullReplay && !GameManager::isWatcher);
    }
}

void GUIManager::showWatcherGUI(bool isVisible) {
    Debug::Log(std::string("Show watcher gui ") + (isVisible ? "True" : "False"));
    SetNamed("Speedometer", isVisible);
    SetNamed("Anchor - FPS", isVisible);
    // The director and camera buttons go off in both cases, whether the watcher's view is being
    // shown or hidden.
    SetActive(directorButton.get(), false);
    SetNamed("Camera Button", false);
    // A watcher already watching keeps the screen it has (the match may start after its tip).
    if (isVisible && !SpectatorGui::instance && !WatcherGui::instance) GuiManager::SetGui("SpectatorGui", "");
}

// ---- pause

void GUIManager::ShowHidePauseMenu(bool pauseFlag) {
    GameSession* session = GameSession::Instance.get();
    // Greys the label under the same condition that makes ShowTeamSelection return without opening
    // anything.
    if (session && session->shouldDisableChange() && teamLabel) teamLabel->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    pauseGame = pauseFlag;
    if (pauseFlag) {
        saveInGameGUI();
        SetActive(leaderboardMenuObject.get(), false);
        SetCollider(everyplaybutton.get(), false);
        // Has to be read before DisableChat, which would otherwise make the answer false every
        // time.
        chatShownBeforePause = hangoutChat && hangoutChat->activeSelf();
        DisableChat();
    } else {
        // The recorded flags go back first; the leaderboard is then switched on explicitly,
        // whatever state it had before the pause.
        restoreInGameGUI();
        SetActive(leaderboardMenuObject.get(), true);
        // A settings screen still open is removed, so it doesn't stay over the running race.
        if (engine::GameObject* settings = engine::GameObject::Find("SettingsRoot")) engine::Destroy(settings);
        SetCollider(everyplaybutton.get(), true);
        if (chatShownBeforePause) SetActive(hangoutChat.get(), true);
        // Reset so that a second resume without a pause in between can't open the chat again.
        chatShownBeforePause = false;
    }
    if (!GameManager::IsFullReplay) {
        if (CarControls* controls = CarControls::instance.get()) controls->UpdateControlSettings();
    }
}

void GUIManager::saveInGameGUI() {
    // Expects the HUD in its normal state: a second call before a restore would record the already
    // hidden objects as inactive.
    restoreObjectList.clear();
    if (!GameManager::IsFullReplay) {
        // Without a live control set there is nothing to enter first.
        if (CarControls* controls = CarControls::instance.get()) Traverse(controls->gameObject());
    }
    for (const auto& object : restoreObjects) {
        if (!object) {
            Debug::LogError(" obj is null check GUIManager");
            continue;
        }
        Traverse(object.get());
    }
    // Hiding is a separate pass after all flags are recorded, so nothing set off by switching one
    // object can alter the recorded state of another.
    for (auto& [object, flag] : restoreObjectList) SetActive(object.get(), false);
}

void GUIManager::restoreInGameGUI() {
    // An object that was already off before the pause has the flag false and stays off. The list
    // is kept until the next save.
    for (auto& [object, flag] : restoreObjectList) SetActive(object.get(), flag);
}

void GUIManager::Traverse(engine::GameObject* obj) {
    if (!obj) return;
    // Keeps one entry per object, since the controls object may also appear in restoreObjects.
    // Only the object itself is recorded, not its children.
    for (const auto& entry : restoreObjectList) {
        if (entry.first.get() == obj) return;
    }
    restoreObjectList.emplace_back(obj, obj->activeSelf());
}

// ---- goal replays

void GUIManager::OnReplayStarted() {
    HideControls();
    // Only a watcher's session hides the spectator chat here.
    if (GameManager::isWatcher) SetActive(spectatorChat.get(), false);
    WatcherGui::DisableCamera();
    SetNamed("Anchor - Ranklabel", false);
    SetNamed("Anchor - Ranklabel2", false);
    SetNamed("Camera Button", false);
    if (Online()) {
        SetNamed("EveryPlay Button", false);
        SetNamed("inboxButton", false);
    }
    if (engine::GameObject* pause = RestoreObject("pause")) {
        // The parent is switched instead of the pause object, so everything else under that parent
        // disappears too; a pause object without a parent is left alone.
        if (engine::Transform* parent = pause->transform()->parent()) parent->gameObject()->SetActive(false);
    }
}

void GUIManager::OnReplayEnded() {
    SetNamed("Anchor - Ranklabel", true);
    SetNamed("Anchor - Ranklabel2", true);
    SetNamed("Camera Button", true);
    if (Online()) SetNamed("inboxButton", true);
    // Still found although its parent is inactive, because restoreObjects holds the reference.
    if (engine::GameObject* pause = RestoreObject("pause")) {
        if (engine::Transform* parent = pause->transform()->parent()) parent->gameObject()->SetActive(true);
    }
    WatcherGui::EnableCamera();
    // A watcher has no car to steer, so the controls stay hidden.
    if (!GameManager::isWatcher) ShowControls();
}

void GUIManager::HideControls() {
    if (GameManager::IsFullReplay) return;
    if (CarControls* controls = CarControls::instance.get()) controls->gameObject()->SetActive(false);
}

void GUIManager::ShowControls() {
    if (GameManager::IsFullReplay) return;
    if (CarControls* controls = CarControls::instance.get()) controls->gameObject()->SetActive(true);
}

void GUIManager::DisableChat() { SetActive(hangoutChat.get(), false); }

// ---- buttons

void GUIManager::Resume() {
    if (GameSession* session = GameSession::Instance.get()) session->PauseGame();
}

void GUIManager::ShowSettings() { GuiManager::SetGui("Settings_ingame", ""); }

void GUIManager::ShowTeamSelection() {
    GameSession* session = GameSession::Instance.get();
    if (session && session->shouldDisableChange()) return;
    if (TeamSelection* overlay = TeamSelection::Instance.get()) overlay->gameObject()->SetActive(true);
}

void GUIManager::ShowHideSettingMenu(std::string parameter) {
    // Only "hide" has an effect. It is passed on as a click on the pause button, so that button's
    // own handlers do the work.
    if (parameter != "hide") return;
    if (engine::GameObject* button = engine::GameObject::Find("Pause Button")) {
        button->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
    }
}

void GUIManager::OnEscape() {
    // While paused, escape acts as the main menu button; otherwise it acts as the pause button.
    // Nothing happens if that button isn't found.
    engine::GameObject* button = engine::GameObject::Find(pauseGame ? "Main Menu Button" : "Pause Button");
    if (button) button->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
}

void GUIManager::ProModeClicked() {
    EncryptedPlayerPrefs::SetInt("ProModeCamera", 0);
    if (proModeButton) {
        // Switching off and on again makes the button go through an activation after the
        // preference is stored, and leaves it active even if it was hidden.
        proModeButton->SetActive(false);
        proModeButton->SetActive(true);
    }
}

void GUIManager::FreeNosAd() { AdManager::ShowNosRewardAd(); }

void GUIManager::OnAdOpen() {
    for (const auto& anchor : widgetsToMoveForAd) {
        // Sets the offset instead of adding to it, so repeated open notices don't push the widgets
        // further.
        if (anchor) anchor->relativeOffset.y = -0.1f;
    }
}

void GUIManager::OnAdClose() {
    for (const auto& anchor : widgetsToMoveForAd) {
        // Returns to 0 rather than to a remembered value, so anchors in this list are expected to
        // rest at a vertical offset of 0.
        if (anchor) anchor->relativeOffset.y = 0.0f;
    }
}

// Looks for the chat view once a second until it exists, so the routine may be started before the
// chat is there. The parameter then picks which of the two labels to show; the other is left as it
// is.
engine::Routine GUIManager::initChat(bool isGame) {
    while (!ChatView::instance) co_await engine::WaitForSeconds(1.0f);
    ChatView* view = ChatView::instance.get();
    if (view->bigChatCollider) view->bigChatCollider->SetEnabled(false);
    if (!isGame && view->GlobalChatLabel) view->GlobalChatLabel->SetActive(true);
    if (isGame && view->GameChatLabel) view->GameChatLabel->SetActive(true);
}

// ---- per-second check

void GUIManager::OnFrame() {
    // With the time scale at 0 the check is suspended altogether.
    if (engine::Time::timeScale() == 0.0f) return;
    elapsed += engine::Time::deltaTime();
    // The surplus over one second is dropped on reset, so checks are slightly more than a second
    // apart: at 0.4 s per frame they come every 1.2 s.
    if (elapsed <= 1.0f) return;
    elapsed = 0.0f;
    if (!matchHistoryButton) return;
    GameSession* session = GameSession::Instance.get();
    // Hidden only during a replay; without a session the button is shown.
    const bool show = !(session && session->isReplayPlaying);
    // Compared first, so SetActive is called only on a real change.
    if (matchHistoryButton->activeSelf() != show) matchHistoryButton->SetActive(show);
}

// Each reference is handed to the map separately, so a new reference field that needs remapping
// has to be added here. teamLabel is included although OnStart fills it at run time.
void GUIManager::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(leaderboardMenuObject);
    map.Remap(everyplaybutton);
    map.Remap(chatbutton);
    map.Remap(pausebutton);
    map.Remap(restoreObjects);
    map.Remap(xpAnimation);
    map.Remap(directorButton);
    map.Remap(proModeButton);
    map.Remap(likesAnimation);
    map.Remap(likeLabel);
    map.Remap(widgetsToMoveForAd);
    map.Remap(hangoutChat);
    map.Remap(spectatorChat);
    map.Remap(teamButton);
    map.Remap(ChangeTargetButton);
    map.Remap(matchHistoryButton);
    map.Remap(teamLabel);
}
