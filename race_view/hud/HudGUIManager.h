#pragma once
// The in-race HUD manager of a driving scene: its buttons and panels, the player and watcher
// HUDs, the HUD's flags saved on pause and put back on resume, the pieces hidden during a goal
// replay, the back key, and the match-history button kept in step with replay playback.
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ChangeTarget;
namespace engine {
class UIAnchor;
class UILabel;
} // namespace engine

class GUIManager : public engine::Behaviour {
public:
    GUIManager();

    // The cached manager; when none is cached, the scene's one found by type.
    static GUIManager* instance();

    engine::Ref<engine::GameObject> leaderboardMenuObject;
    engine::Ref<engine::GameObject> everyplaybutton;
    engine::Ref<engine::GameObject> chatbutton;
    engine::Ref<engine::GameObject> pausebutton;
    std::vector<engine::Ref<engine::GameObject>> restoreObjects;
    // Active flags saved when the game pauses, in the order of their first visit.
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> restoreObjectList;
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> replayObjectList;   // not used
    bool pauseGame = false;
    engine::Ref<engine::GameObject> xpAnimation;
    engine::Ref<engine::GameObject> directorButton;
    engine::Ref<engine::GameObject> proModeButton;
    engine::Ref<engine::GameObject> likesAnimation;
    engine::Ref<engine::UILabel> likeLabel;
    std::vector<engine::Ref<engine::UIAnchor>> widgetsToMoveForAd;
    engine::Ref<engine::GameObject> hangoutChat;
    bool chatShownBeforePause = false;   // the race chat comes back on resume
    engine::Ref<engine::GameObject> spectatorChat;
    engine::Ref<engine::GameObject> teamButton;
    engine::Ref<ChangeTarget> ChangeTargetButton;
    engine::Ref<engine::GameObject> matchHistoryButton;
    engine::Ref<engine::UILabel> teamLabel;   // the child "Label" of teamButton
    float elapsed = 0.0f;

    // The player HUD: the on-screen controls (not in a full replay), the FPS and director
    // anchors, and the relay's controls (never for a full replay or a watcher).
    void showGUI(bool isVisible);
    void showWatcherGUI(bool isVisible);
    void ShowHidePauseMenu(bool pauseFlag);
    void saveInGameGUI();
    void restoreInGameGUI();
    void Traverse(engine::GameObject* obj);
    void OnReplayStarted();
    void OnReplayEnded();
    void HideControls();
    void ShowControls();
    void DisableChat();
    void EnableChat() {}
    void Layout() {}
    void Resume();
    void ShowSettings();
    void ShowTeamSelection();
    void ShowHideSettingMenu(std::string parameter);
    void OnEscape();
    void ProModeClicked();
    void FreeNosAd();
    void OnAdOpen();
    void OnAdClose();
    engine::Routine initChat(bool isGame);

    // The first of restoreObjects with exactly that name, or none.
    engine::GameObject* RestoreObject(const std::string& name) const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void SetNamed(const char* name, bool active) const;
    static engine::Ref<GUIManager> cached_;
};
