#pragma once
// One difficulty tab of the cone challenge's leaderboard; its difficulty is its object's name.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class LeaderBoardView;

class leaderBoardDifficultyButton : public engine::Behaviour {
public:
    leaderBoardDifficultyButton();
    leaderBoardDifficultyButton(const leaderBoardDifficultyButton&) = default;

    engine::Ref<LeaderBoardView> leaderBoardView;
    static std::vector<engine::Ref<leaderBoardDifficultyButton>> allInstances;

    void OnClick();
    void doSelect(bool selected);
    void updateSelect();
    static void DoSelect();

protected:
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
