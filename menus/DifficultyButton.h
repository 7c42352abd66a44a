#pragma once
// The older difficulty item: stores the difficulty, then opens the stored track or, online,
// pings the room service and asks for a room.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIGridSelected;

class DifficultyButton : public engine::Behaviour {
public:
    DifficultyButton();

    int index = 0;
    engine::Ref<DifficultyButton> right, left;
    engine::Ref<UIGridSelected> uiGridSelected;

    void OnClick();
    void createMultiplayerSucceed();
    void createMultiplayerFailed() {}
    void OnSelectItem() {}
    void OnUnSelectItem() {}

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine pingAndGo();
};
