#pragma once
// The in-race HUD manager of a driving scene: its buttons and panels, the player HUD on and
// off (with the input relay's controls), and the experience-gain animation.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GUIManager : public engine::Behaviour {
public:
    // The cached manager; when none is cached, the scene's one found by type.
    static GUIManager* instance();

    engine::Ref<engine::GameObject> leaderboardMenuObject;
    engine::Ref<engine::GameObject> everyplaybutton;
    engine::Ref<engine::GameObject> chatbutton;
    engine::Ref<engine::GameObject> pausebutton;
    std::vector<engine::Ref<engine::GameObject>> restoreObjects;
    engine::Ref<engine::GameObject> xpAnimation;
    engine::Ref<engine::GameObject> directorButton;
    engine::Ref<engine::GameObject> hangoutChat;
    engine::Ref<engine::GameObject> ChangeTargetButton;

    // The player HUD: the on-screen controls (not in a full replay), the FPS and director
    // anchors, and the relay's controls (never for a full replay or a watcher).
    void showGUI(bool isVisible);
    void DisableChat();
    void EnableChat() {}
    // The first of restoreObjects with exactly that name, or none.
    engine::GameObject* RestoreObject(const std::string& name) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<GUIManager> cached_;
};
