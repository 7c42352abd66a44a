#pragma once
// A button that pays a social achievement's reward once per profile: the first tap completes
// the achievement and credits its stars, money and experience. It shows the amounts on its
// "cashLabel" and "starLabel" children and greys itself through "icon" and "icon_d".
#include <string>

#include "engine/Behaviour.h"

struct AchievementInfo;

namespace engine {
class GameObject;
}

namespace AchievementReward {
// "Star", "Money" and "TotalXP" raised by the entry's amounts, then the dynamic labels refreshed.
void Credit(const AchievementInfo& entry);
// The key's money and stars on the object's "cashLabel" and "starLabel" (each when present).
void ShowAmounts(engine::GameObject* button, const std::string& key);
// "icon" shown and "icon_d" hidden when on, the reverse when off; the collider follows.
void SetAvailable(engine::GameObject* button, bool on);
}

class ButtonAchievement : public engine::Behaviour {
public:
    std::string achievementKey;

    ButtonAchievement();
    ButtonAchievement(const ButtonAchievement&) = default;
    void OnClick();
    void disableButton();
    void enableButton();

protected:
    void OnStart() override;
};
