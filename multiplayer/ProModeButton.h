#pragma once
// The older room panel's pro-mode switch. No screen of this game keeps it: made, it logs and
// removes its object. A tap by the master toggles the room's "proMode"; joining a room removes
// the switch; a new master sees it, the other players do not.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "platform/RoomCallbacks.h"

class ProModeButton : public engine::Behaviour,
                      public platform::MatchmakingCallbacks,
                      public platform::InRoomCallbacks {
public:
    static inline engine::Ref<ProModeButton> instance;
    engine::Ref<engine::GameObject> icon, icon_d;   // pro on, pro off
    engine::Ref<engine::GameObject> label;
    bool isPro = false;

    ProModeButton();
    ProModeButton(const ProModeButton& other);
    void OnClick();
    void OnJoinedRoom() override;
    void OnMasterClientSwitched(const platform::RoomPlayer& newMaster, std::int32_t changedBy) override;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void ShowState(bool visible);
    bool registered_ = false;
};
