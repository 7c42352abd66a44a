#pragma once
// A button that pays a social achievement's reward at every start of its timer, then refuses
// starts until the cool-down has run out, showing the progress on its first child slider. The
// start time survives in the preference key + "_DateTime" (local time, general form).
#include <string>

#include "engine/Behaviour.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"

namespace engine {
class UISlider;
}

class ButtonTimer : public engine::Behaviour {
public:
    double expireTime = 60.0;
    engine::Ref<engine::UISlider> progressSlider;
    engine::DateTime lastDateTime;   // the minimum date until a start
    bool shouldStartTimer = false;
    std::string achievementKey;
    bool activateOnClick = true;

    ButtonTimer();
    ButtonTimer(const ButtonTimer&) = default;
    void OnClick();
    void StartTimer();
    void disableButton();
    void enableButton();

    std::string PrefKey() const { return achievementKey + "_DateTime"; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnFrame() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // Seconds since the last start; stops the timer with the slider full once they reach expireTime.
    void Advance();
    void ShowProgress(float value);
};
