#pragma once
// The arrow over the ball that points at the goal the local team attacks.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "replay/FootballTeam.h"

class FootballGoal;

class GoalMarker : public engine::Behaviour {
public:
    static engine::Ref<GoalMarker> instance;
    static FootballTeam TargetTeam;   // the local team; None in capture-the-field
    engine::Ref<engine::Transform> targetToFollow;
    engine::Ref<FootballGoal> targetToLookAt;

    // Shows the arrow child named after TargetTeam ("Red", "Blue"), hides the other.
    void Refresh();

protected:
    void OnCreate() override;
    void OnFrame() override;
};
