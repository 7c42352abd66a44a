#pragma once
// The older lobby's host and player lists. Neither has a fill step: the host list asks the
// controller for "JointHostState" a second after it starts and grows its cells toward the
// template's scale; the player list only logs when it is switched on and off.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Transform;
class UIDraggableCamera;
}
class GuiManager;
class NetworkLobby;
class UIGridPaging;
class UIGridSelected;

class NetworkHostsFiller : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> hostIcon;
    engine::Vector3 scale = engine::Vector3::one();
    engine::Ref<UIGridPaging> paging;
    engine::Ref<UIGridSelected> grid;
    engine::Ref<engine::UIDraggableCamera> viewCamera;
    engine::Ref<engine::Transform> rootForBounds;
    engine::Vector2 cellSize;
    engine::Ref<GuiManager> gui;

    bool hostsAreChanged(NetworkLobby* lobby) const { return (void)lobby, true; }
    void DoFilling(NetworkLobby* lobby) { (void)lobby; }
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    engine::Routine AskForHosts();
};

class NetworkPlayersFiller : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> playerPref;
    engine::Vector3 scale = engine::Vector3::one();
    engine::Ref<UIGridPaging> paging;
    engine::Ref<UIGridSelected> grid;
    engine::Ref<engine::UIDraggableCamera> viewCamera;
    engine::Ref<engine::Transform> rootForBounds;
    float cellHeight = 60.0f;
    engine::Ref<engine::Transform> playerPos;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
};
