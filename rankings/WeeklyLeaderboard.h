#pragma once
// The garage's weekly competition button: the time left until the week ends, from the weekly
// time event, and a badge counting last week's rewards that wait to be claimed.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine { class UILabel; }
class CountDownTimer;

class WeeklyLeaderboard : public engine::Behaviour {
public:
    static constexpr float kBadgeSeconds = 2.0f;
    static constexpr float kIndicatorSeconds = 10.0f;
    static constexpr float kDelaySeconds = 0.2f;
    static constexpr float kHoldCameraSeconds = 1000.0f;

    WeeklyLeaderboard();
    WeeklyLeaderboard(const WeeklyLeaderboard&) = default;

    engine::Ref<engine::UILabel> timeLeft;
    engine::Ref<engine::UILabel> notifyLabel;
    engine::Ref<engine::GameObject> notifyObject;
    float checkNotificationElapsed = 0.0f;

    // Starts the countdown to the week's end; it replaces the one started before.
    void OnGetTimeEvent();
    static int getClaimCount();
    void OnClick();
    // The countdown this button runs, if any.
    CountDownTimer* Countdown() const { return countdown_.get(); }

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RefreshBadge();
    engine::Routine Open();
    engine::EventToken listening_;
    engine::Ref<CountDownTimer> countdown_;
};
