#pragma once
// The simple in-room list: every 2 s it lays one row per player of the room under itself,
// cellHeight apart, reusing the rows it has; a new row waits collapsed at the list's origin
// until the next pass places it and lets it grow.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class PhotonNetworkPlayersFiller : public engine::Behaviour {
public:
    static constexpr float kPassSeconds = 2.0f;

    engine::Ref<engine::GameObject> playerPref;   // the row template
    float cellHeight = 60.0f;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Routine Fill();
    void Pass();
    engine::RoutineHandle fill_;
};
