/*
 * Adds an achievement's reward to the player's stored totals and keeps a button's labels, icons
 * and collider in step with it. The functions in AchievementReward hold no state and take the
 * button as an argument, so ButtonTimer uses them too. ButtonAchievement only ties them to its
 * messages: the key picks the entry, the manager completes it, and Credit pays what the manager
 * returns.
 */
#include "profile/ButtonAchievement.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "profile/AchievementsManager.h"
#include "ui/UILabelDynamic.h"

namespace AchievementReward {
namespace {

// A key never written counts as 0: a stored 3 raised by 2 becomes 5, a missing one becomes 2.
void Raise(const char* key, int by) { PlayerPrefsWrapper::SetInt(key, PlayerPrefsWrapper::GetInt(key, 0) + by); }

engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    auto* t = parent ? parent->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void SetText(engine::GameObject* parent, const char* name, int value) {
    auto* go = Child(parent, name);
    auto* label = go ? go->GetComponent<engine::UILabel>() : nullptr;
    if (label) label->SetText(std::to_string(value));
}

void SetWidget(engine::GameObject* parent, const char* name, bool on) {
    auto* go = Child(parent, name);
    auto* widget = go ? go->GetComponent<engine::UIWidget>() : nullptr;
    if (widget) widget->SetEnabled(on);
}

} // namespace

void Credit(const AchievementInfo& entry) {
    Raise("Star", entry.star);
    Raise("Money", entry.money);
    Raise("TotalXP", entry.xp);
    // Comes after all three writes, so the refresh finds the new totals in place.
    UILabelDynamic::Refresh();
}

void ShowAmounts(engine::GameObject* button, const std::string& key) {
    const AchievementInfo* entry = AchievementsManager::Instance()->GetSocialAchievement(key);
    if (!entry) return;
    SetText(button, "cashLabel", entry->money);
    SetText(button, "starLabel", entry->star);
}

void SetAvailable(engine::GameObject* button, bool on) {
    SetWidget(button, "icon", on);
    // Gets the opposite flag, so one of the two widgets is on when both exist.
    SetWidget(button, "icon_d", !on);
    if (auto* collider = button->GetComponent<engine::UIBoxCollider>()) collider->SetEnabled(on);
}

} // namespace AchievementReward

ButtonAchievement::ButtonAchievement() {
    RegisterMessage("OnClick", &ButtonAchievement::OnClick);
    RegisterMessage("disableButton", &ButtonAchievement::disableButton);
    RegisterMessage("enableButton", &ButtonAchievement::enableButton);
}

void ButtonAchievement::OnStart() { AchievementReward::ShowAmounts(gameObject(), achievementKey); }

void ButtonAchievement::OnClick() {
    const AchievementInfo* entry = AchievementsManager::Instance()->SocialAchievementCompleted(achievementKey);
    // A null entry from the completion call means nothing is paid.
    if (entry) AchievementReward::Credit(*entry);
}

void ButtonAchievement::disableButton() { AchievementReward::SetAvailable(gameObject(), false); }
void ButtonAchievement::enableButton() { AchievementReward::SetAvailable(gameObject(), true); }
