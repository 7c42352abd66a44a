/*
 * Keeps one menu manager alive across scene loads and passes undoable commands through it. A
 * command put on the stack is later popped, recorded in the history and undone; once the stack is
 * empty, the step back leads to the garage scene instead. Each finished scene load tells the
 * newest history entry that its scene is ready and looks up overlay parts that have gone. The
 * overlay shows the newest entry of a list, and the cameras it switched off stay recorded until
 * that list is empty.
 */
#include "startup/Manager.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "menus/ControlAudioVolume.h"
#include "menus/Settings.h"
#include "profile/GameData.h"
#include "session/GameSession.h"
#include "startup/Command.h"
#include "startup/LoadMultiplayerLevelCommand.h"
#include "startup/NetworkChecker.h"
#include "ui/UILabelDynamic.h"

engine::Ref<Manager> Manager::instance;

namespace {

// "\n" as two plain characters.
const char* const kBreak = "\\n";

void LoadGarageNow() { engine::SceneManager::LoadScene(NetworkChecker::sceneToLoad()); }

} // namespace

// Searches the loaded scenes only while nothing is registered and keeps the find, so later calls
// skip the search. Callers must expect null when there is no manager.
Manager* Manager::Instance() {
    if (!instance) instance = engine::FindObjectOfType<Manager>();
    return instance.get();
}

engine::AudioSource* Manager::audio() {
    if (!_audio) _audio = GetComponent<engine::AudioSource>();
    return _audio.get();
}

// ---- lifecycle

void Manager::OnCreate() {
    // A duplicate destroyed further down gives this reference up again in OnDestroyed, and the
    // next Instance() call then searches for the manager that stayed.
    instance = this;
    engine::Ref<Command> empty(gameObject()->AddComponent<Command>());
    if (empty) empty->isEmpty = true;
    menu_stack.clear();
    history.clear();
    loading_list.clear();
    whichCommandLoadedScene.clear();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);

    auto managers = engine::FindObjectsOfType<Manager>(true);
    if (std::find(managers.begin(), managers.end(), this) == managers.end()) managers.push_back(this);
    // With nobody marked the one being created takes the mark, so two unmarked managers leave
    // one. Every other unmarked manager has not been created yet and destroys itself when it is.
    const bool anyMarked = std::any_of(managers.begin(), managers.end(), [](Manager* m) { return m->dontDestroy; });
    if (!anyMarked) dontDestroy = true;
    if (!dontDestroy) {
        engine::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    // Only the survivor's placeholder stands for "no command".
    Command::Empty = empty;
    // The stack, the history and the overlay list are fields of this object, so keeping it alive
    // lets them outlast the scene that filled them.
    engine::DontDestroyOnLoad(gameObject());
    engine::Application::SetTargetFrameRate(ConfigFile::targetFrameRate);
}

void Manager::OnActivated() {
    const engine::DateTime now = engine::WallClock::Now();
    // The stored text reads \ndd/MM/yyyy\nHH:mm\n with the values filled in, where each \n is a
    // backslash and a letter, not a line break.
    PlayerPrefsWrapper::SetString("LastPlayed", std::string(kBreak) + now.ToString("dd/MM/yyyy") + kBreak +
                                                    now.ToString("HH:mm") + kBreak);
    PlayerPrefsWrapper::Save();
    // The handler captures this, so the subscription must not outlive the object. OnDeactivated
    // and OnDestroyed both release it, and each activation subscribes anew.
    sceneLoadedToken_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void Manager::OnDeactivated() { sceneLoadedToken_.Reset(); }

void Manager::OnStart() {
    FindOverlayParts();
    // Needs the parts looked up just before, since the overlay camera is reached through them.
    // With nothing pending it switches that camera off, so the overlay starts hidden.
    HideLoading("");
    // audio() only looks for a source and does not add one, so the component has to exist before
    // the next line.
    if (!GetComponent<engine::AudioSource>()) gameObject()->AddComponent<engine::AudioSource>();
    if (auto* source = audio()) source->Play();
    StartRoutine(checkListeners());
}

void Manager::OnDestroyed() {
    sceneLoadedToken_.Reset();
    // The comparison keeps a dying duplicate from clearing the reference to the manager that
    // stays.
    if (instance.get() == this) instance = nullptr;
}

void Manager::OnAppQuit() {
    GameSession::SetTimeScale(1.0f);
    GameData::DestroyAll();
}

engine::Routine Manager::checkListeners() { co_return; }

void Manager::OnQuitYes() { engine::Application::Quit(); }

// ---- stack and history

void Manager::AddCommandToStack(Command* sender) {
    if (!sender) return;
    // A command that already belongs to a manager keeps it.
    if (!sender->manager()) sender->SetManager(this);
    menu_stack.emplace_back(sender);
}

// Skips references that have gone empty, so the result is a live command or null. With A, B and an
// empty reference on top, one call removes two entries, returns B and leaves A.
Command* Manager::PopLastCommand() {
    while (!menu_stack.empty()) {
        engine::Ref<Command> top = menu_stack.back();
        menu_stack.pop_back();
        if (top) return top.get();
    }
    return nullptr;
}

void Manager::AddCommandToHistory(Command* sender) {
    if (!sender) return;
    history.emplace_back(sender);
    DropOldHistory();
    Debug::Log("Manager : history count " + std::to_string(history.size()));
}

// Compares by identity, not by content, across the three places that can keep a command: stack,
// history and the scene map.
bool Manager::Holds(const Command* command) const {
    auto same = [command](const engine::Ref<Command>& c) { return c.get() == command; };
    if (std::any_of(menu_stack.begin(), menu_stack.end(), same)) return true;
    if (std::any_of(history.begin(), history.end(), same)) return true;
    for (const auto& [scene, c] : whichCommandLoadedScene)
        if (c.get() == command) return true;
    return false;
}

void Manager::DropOldHistory() {
    while (history.size() > kHistoryLimit) {
        engine::Ref<Command> dropped = history.front();
        // Erasing comes before Holds(), which would otherwise find this very entry and report
        // every command as still held. A second history entry for the same command still counts.
        history.erase(history.begin());
        if (!dropped || Holds(dropped.get())) continue;
        engine::GameObject* go = dropped->gameObject();
        // Only an object with the clone name is destroyed; a command on any other object merely
        // loses its history entry.
        if (go && go->name() == "commandClone") engine::Destroy(go);
    }
}

void Manager::DoingCommand(Command* command) {
    if (!command || !command->doAudio) return;
    if (auto* source = audio()) source->PlayOneShot(command->doAudio);
}

void Manager::UnDoingCommand(Command* command) {
    if (!command || !command->undoAudio) return;
    if (auto* source = audio()) source->PlayOneShot(command->undoAudio);
}

// One command per scene name: a later one replaces the earlier. An entry here also keeps its clone
// from being destroyed when the history is trimmed.
void Manager::SetCommandLoaded(const std::string& scene, Command* command) { whichCommandLoadedScene[scene] = command; }

Command* Manager::GetCommandLoaded(const std::string& scene) const {
    auto it = whichCommandLoadedScene.find(scene);
    // An unknown scene and a reference that has gone empty both yield the shared placeholder,
    // which OnCreate sets.
    if (it == whichCommandLoadedScene.end() || !it->second) return Command::Empty.get();
    return it->second.get();
}

void Manager::DoPopLastCommand() {
    if (Command* top = PopLastCommand()) {
        // Recorded before the undo, so that a scene loaded by UnDo() finds this command as the
        // newest history entry in OnSceneLoaded.
        AddCommandToHistory(top);
        top->UnDo();
        return;
    }
    if (NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name())) return;
    LoadGarageNow();
}

// Pops what lies above the lowest level command for the scene and leaves that command on top. With
// A, L, B, C from bottom to top and L matching, the scan stops at i = 2 and two pops leave A, L.
void Manager::RemoveAllCommandsAfterScene(const std::string& scene) {
    const std::size_t n = menu_stack.size();
    // Index i counts from the top (0); the scan runs from the bottom up.
    std::size_t found = n;
    for (std::size_t i = n; i-- > 0;) {
        Command* c = menu_stack[n - 1 - i].get();
        // The exact type is compared, so a derived command does not match; this check is also what
        // makes the static_cast below valid.
        if (!c || typeid(*c) != typeid(LoadMultiplayerLevelCommand)) continue;
        if (static_cast<LoadMultiplayerLevelCommand*>(c)->level == scene) {
            found = i;
            break;
        }
    }
    // 0 means the match is already on top (or the stack is empty), n means no match; either way
    // nothing is popped.
    if (found == 0 || found >= n) return;
    for (std::size_t k = 0; k < found; ++k) menu_stack.pop_back();
}

void Manager::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    if (!history.empty())
        if (Command* last = history.back().get()) last->_OnSceneReady();
    FindOverlayParts();
    // Only the label is cleared; entries in loading_list stay until HideLoading removes them.
    if (loadingLabel) loadingLabel->SetTextKey("");
    StartRoutine(checkListeners());
    if (NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name())) {
        engine::Application::SetTargetFrameRate(ConfigFile::targetFrameRate);
        GameData::Enable = true;
    }
}

// ---- loading overlay

void Manager::FindOverlayParts() {
    if (!loading)
        if (engine::Transform* child = transform()->Find("Loading")) loading = child->gameObject();
    if (!loadingLabel)
        if (engine::GameObject* label = engine::GameObject::Find("loadingLabel"))
            loadingLabel = label->GetComponent<UILabelDynamic>();
}

void Manager::SetOverlayCamera(bool on) {
    if (!loading) return;
    if (auto* camera = ZDUtiles::findChildByName<engine::Camera>(loading->transform(), "Camera1")) camera->SetEnabled(on);
}

// The text is also the key for HideLoading, so showing the same text twice takes two hides.
void Manager::ShowLoading(const std::string& loadingText, bool localize, bool freezUser, bool ableToCancel) {
    loading_list.push_back({loadingText, localize, freezUser, ableToCancel});
    SetLoading(loading_list.back());
}

void Manager::SetLoading(const LoadingCommand& lc) {
    SetOverlayCamera(true);
    if (loadingLabel) {
        loadingLabel->type = lc.localize ? UILabelDynamic::Type::Localization : UILabelDynamic::Type::None;
        loadingLabel->SetTextKey(lc.loadingText);
    }
    if (!lc.freezUser) return;
    for (engine::UICamera* camera : engine::FindObjectsOfType<engine::UICamera>()) {
        // Cameras that are already off are not recorded, so the release does not switch on one
        // that something else had disabled.
        if (!camera->enabled()) continue;
        camera->SetEnabled(false);
        toHoldInput.emplace_back(camera);
    }
}

// Removes the oldest entry with this text. After showing A and then B, hiding A keeps B on screen,
// and hiding B empties the list and ends the overlay. An unknown text removes nothing but still
// refreshes the display.
void Manager::HideLoading(const std::string& loadingText) {
    auto it = std::find_if(loading_list.begin(), loading_list.end(),
                           [&](const LoadingCommand& lc) { return lc.loadingText == loadingText; });
    if (it != loading_list.end()) loading_list.erase(it);
    if (!loading_list.empty()) {
        SetLoading(loading_list.back());
        return;
    }
    SetOverlayCamera(false);
    // Input comes back only here, with the list empty: an entry that does not freeze still leaves
    // cameras off that an earlier one froze.
    for (auto& camera : toHoldInput)
        if (camera) camera->SetEnabled(true);
    toHoldInput.clear();
}

// ---- one-shot sounds

void Manager::PlayOneShotSound(const std::string& file) {
    auto clip = engine::Resources::Load<engine::AudioClip>(file);
    if (!clip) {
        Debug::LogError("Can not load sound " + file);
        return;
    }
    auto* go = engine::GameObject::Create("sound_" + file);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->Play();
    // The delay equals the clip's length, so the temporary object lasts until the sound has
    // played.
    engine::Destroy(go, clip->length());
}

void Manager::PlayOneShotSound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) {
        Debug::LogError("clip is null ");
        return;
    }
    // A volume of 0.1 or less counts as muted, and no object is created.
    if (Settings::SFXVolume <= 0.1f) return;
    try {
        auto* go = engine::GameObject::Create("sound_" + clip->name());
        auto* source = go->AddComponent<engine::AudioSource>();
        source->clip = clip;
        source->priority = 10;
        // The binder first: a source it finds playing keeps playing.
        go->AddComponent<ControlAudioVolume>()->audioType = ControlAudioVolume::AudioType::SFX;
        source->Play();
        engine::Destroy(go, clip->length());
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}
