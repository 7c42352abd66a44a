#pragma once
// The ball-carrier arrow. So far its statics and the follow target.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "replay/FootballTeam.h"

class GoalMarker : public engine::Behaviour {
public:
    static engine::Ref<GoalMarker> instance;
    static FootballTeam TargetTeam;
    engine::Ref<engine::Transform> targetToFollow;

    // Shows the arrow child named after TargetTeam ("Red", "Blue"), hides the other.
    void Refresh();

protected:
    void OnCreate() override { instance = this; }
};
