#pragma once
// A player row of the older lobby: its data, its display with a ping refreshed every second,
// its kick control; and the older host record.
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

class UIGridSelected;
class UILabelDynamic;
class UITextureDynamic;

class MultiplayerPlayerInformation : public engine::Behaviour {
public:
    std::string name;
    std::int32_t player = -1;   // actor number; -1 none
    int score = 0;
    engine::Ref<engine::GameObject> playerObject;
    bool readyToStart = false;
    engine::Vector3 startPosition;
    bool disconnected = false;
    std::string state;
    bool isServer = false;

    bool IsLocal() const;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class MultiplayerUpdatePlayerIcon : public engine::Behaviour {
public:
    engine::Ref<UITextureDynamic> icon, background;
    engine::Ref<UILabelDynamic> nameLabel, stateLabel, pingLabel;

    // Shows the row's player and starts its ping refresh.
    void Fix();
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine RefreshPing();
    engine::RoutineHandle refresh_;
};

// Shown on every row but the local player's; the room service takes kicks from the master only.
class MultiplayerCickPlayer : public engine::Behaviour {
public:
    MultiplayerCickPlayer();
    void Set(MultiplayerPlayerInformation* owner);
    void OnPress(bool pressed);
};

class HostInformation : public engine::Behaviour {
public:
    bool started = false;
    std::string level, mode, difficulty, gameLogicType;
    engine::Ref<UIGridSelected> grid;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
