#pragma once
// The daily experience overlay of the garage: asks the main server for the player's daily
// standing, stores the reward-day counters and shows itself (its own camera) when the day
// gives experience.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "rankings/DailyXpReply.h"

class UILabelDynamic;
class UITextureDynamic;

class DailyXPReward : public engine::Behaviour {
public:
    DailyXPReward();
    DailyXPReward(const DailyXPReward&) = default;

    float timeLimit = 5.0f;
    engine::Ref<engine::GameObject> CameraObj;
    engine::Ref<UITextureDynamic> texture;
    engine::Ref<UILabelDynamic> Label;

    void SetupDailyRewardXP(const DailyXpReply& reply);
    void Close();
    // Stores the counters and shows the overlay when the day gives experience.
    void Apply(const DailyXpReply& reply);

    // Whether an overlay of the scene is asking or shown: other garage popups wait for it.
    static bool AnyBusy();
    // Whether the garage's first-start tutorial is still to come or shown: the overlay waits.
    static bool TutorialPending();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine GetDailyXpReward();
    engine::Routine Ask();
    engine::Routine ShowAfterTutorial(DailyXpReply reply);
    bool busy_ = false;      // asking
    bool waiting_ = false;   // a reply to show once the tutorial is gone
};
