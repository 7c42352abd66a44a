#pragma once
// The club reward panel: the owner's, a member's or a clubless player's reward description;
// for the owner a bar that fills toward the club's progress to 25000 points.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class progressBarGUI;

class RewardInfo : public engine::Behaviour {
public:
    RewardInfo();
    RewardInfo(const RewardInfo&) = default;

    engine::Ref<progressBarGUI> progress;
    engine::Ref<engine::GameObject> ownerReward, memberReward, defaultReward;
    float progressFillSpeed = 0.01f;
    int progressToReach = 0;

    void showOwnerInfo();
    void showMemberInfo();
    void showDefaultInfo();
    // Destroys the panel's topmost object (bound where the panel is its own screen).
    void CloseInfo();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Fill();
};
