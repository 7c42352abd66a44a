/*
 * Holds the command and overlay state that menus share for the whole run. Commands enter through
 * AddCommandToStack and leave through DoPopLastCommand, which moves them to the history before
 * undoing them. ShowLoading and HideLoading belong together as a pair matched by text, and the
 * lifecycle overrides settle which of several managers stays.
 */
#pragma once
// The persistent menu manager: frame rate and screen sleep, the undoable command stack and
// its history, the loading overlay with its stack of entries, one-shot sounds, and the quit step.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine {
class AudioClip;
class AudioSource;
class UICamera;
}
class Command;
class UILabelDynamic;

class Manager : public engine::Behaviour {
public:
    // One overlay request; loadingText is both the shown text and the key by which HideLoading
    // finds it.
    struct LoadingCommand {
        std::string loadingText;
        // True has the label treat the text as a localization key, false as plain text.
        bool localize = true;
        // True also switches off the enabled UI cameras until no entry is left.
        bool freezUser = false;
        bool ableToCancel = false;
    };

    // Copies kept in the history; older ones are let go (and destroyed when nothing holds them).
    static constexpr std::size_t kHistoryLimit = 32;

    static engine::Ref<Manager> instance;
    static Manager* Instance();

    bool release = false;
    // Marks the manager that stays. OnCreate sets it when no manager carries it and destroys an
    // unmarked one otherwise.
    bool dontDestroy = false;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<UILabelDynamic> loadingLabel;
    std::vector<engine::Ref<Command>> menu_stack;   // the top is the back
    std::vector<engine::Ref<Command>> history;      // oldest first
    // Keyed by scene name; its commands are spared when old history is dropped.
    std::map<std::string, engine::Ref<Command>> whichCommandLoadedScene;
    std::vector<LoadingCommand> loading_list;
    // Cameras switched off by freezing entries, and the only ones HideLoading switches on again.
    std::vector<engine::Ref<engine::UICamera>> toHoldInput;

    bool Release() const { return release; }
    void SetRelease(bool value) { release = value; }
    engine::AudioSource* audio();

    int GetStackCommandsCount() const { return static_cast<int>(menu_stack.size()); }
    bool HasCommand() const { return !menu_stack.empty(); }
    void AddCommandToStack(Command* sender);
    Command* PopLastCommand();
    void AddCommandToHistory(Command* sender);
    void DoingCommand(Command* command);
    void UnDoingCommand(Command* command);
    void SetCommandLoaded(const std::string& scene, Command* command);
    Command* GetCommandLoaded(const std::string& scene) const;

    void ShowLoading(const std::string& loadingText, bool localize = true, bool freezUser = false, bool ableToCancel = false);
    void HideLoading(const std::string& loadingText);
    void SetLoading(const LoadingCommand& lc);

    void DoPopLastCommand();
    // Leaves the stack unchanged when no level command matches the scene.
    void RemoveAllCommandsAfterScene(const std::string& scene);
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    static void PlayOneShotSound(const std::string& file);
    static void PlayOneShotSound(const std::shared_ptr<engine::AudioClip>& clip);

    void OnQuitYes();
    void* GetPool(const std::string& poolName) { return nullptr; }
    void ClearPool(const std::string& poolName, bool undo) {}
    void AskForQuit() {}
    void OnQuitNo() {}
    void PauseGame() {}
    void ResumeGame() {}
    void ApplyLosedStateAfterLoading() {}
    engine::Routine checkListeners();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStart() override;
    void OnDestroyed() override;
    void OnAppQuit() override;

private:
    void FindOverlayParts();
    void SetOverlayCamera(bool on);
    void DropOldHistory();
    bool Holds(const Command* command) const;

    engine::Ref<engine::AudioSource> _audio;
    engine::EventToken sceneLoadedToken_;
};
