/*
 * Runs a cool-down on the wall clock and pays the achievement's reward each time it starts.
 * shouldStartTimer is true while the cool-down runs: Advance clears it at the end, and StartTimer
 * refuses while it is set. Activation restores the saved start and deactivation saves it, so time
 * spent inactive counts too.
 */
#include "profile/ButtonTimer.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/WallClock.h"
#include "engine/ui/UISlider.h"
#include "profile/AchievementsManager.h"
#include "profile/ButtonAchievement.h"

ButtonTimer::ButtonTimer() {
    RegisterMessage("OnClick", &ButtonTimer::OnClick);
    RegisterMessage("StartTimer", &ButtonTimer::StartTimer);
    RegisterMessage("disableButton", &ButtonTimer::disableButton);
    RegisterMessage("enableButton", &ButtonTimer::enableButton);
}

void ButtonTimer::OnCreate() {
    for (auto* slider : gameObject()->GetComponentsInChildren<engine::UISlider>(true)) {
        // The search can also return a slider on the button itself, which is not the progress
        // display.
        if (slider->gameObject() == gameObject()) continue;
        progressSlider = slider;
        break;
    }
}

void ButtonTimer::OnStart() { AchievementReward::ShowAmounts(gameObject(), achievementKey); }

void ButtonTimer::OnActivated() {
    const std::string stored = PlayerPrefsWrapper::GetString(PrefKey(), "");
    if (!stored.empty()) {
        engine::DateTime parsed;
        // A text that does not read as a time counts as no start.
        if (engine::DateTime::TryParse(stored, parsed)) {
            lastDateTime = parsed;
        } else {
            Debug::LogWarning("ButtonTimer: unreadable start time \"" + stored + "\"");
            lastDateTime = engine::DateTime();
        }
    }
    // Set even without a saved start; Advance then measures from the minimum date and normally
    // ends the timer at once, leaving the button ready.
    shouldStartTimer = true;
    Advance();
}

void ButtonTimer::OnFrame() {
    if (shouldStartTimer) Advance();
}

void ButtonTimer::OnDeactivated() { PlayerPrefsWrapper::SetString(PrefKey(), lastDateTime.ToGeneralString()); }

void ButtonTimer::Advance() {
    const double elapsed = static_cast<double>(engine::WallClock::Now().ticks - lastDateTime.ticks) /
                           static_cast<double>(engine::DateTime::TicksPerSecond);
    // The second test also keeps a zero expireTime from reaching the division below.
    if (elapsed >= expireTime || expireTime <= 0.0) {
        shouldStartTimer = false;
        ShowProgress(1.0f);
        return;
    }
    // With expireTime 60, 15 seconds give 0.25. A clock set back makes elapsed negative, which
    // shows as 0 while the timer keeps running.
    ShowProgress(static_cast<float>(elapsed < 0.0 ? 0.0 : elapsed / expireTime));
}

void ButtonTimer::ShowProgress(float value) {
    if (progressSlider) progressSlider->SetSliderValue(value);
}

void ButtonTimer::OnClick() {
    if (activateOnClick) StartTimer();
}

void ButtonTimer::StartTimer() {
    if (shouldStartTimer) return;
    ShowProgress(0.0f);
    // Must be renewed along with the flag, or the next Advance would measure from the old start.
    lastDateTime = engine::WallClock::Now();
    shouldStartTimer = true;
    AchievementsManager* manager = AchievementsManager::Instance();
    manager->SocialAchievementCompleted(achievementKey);
    // Looked up separately instead of using the completion result, so repeated starts pay as well.
    // An unknown key still starts the timer.
    if (const AchievementInfo* entry = manager->GetSocialAchievement(achievementKey)) AchievementReward::Credit(*entry);
}

void ButtonTimer::disableButton() { AchievementReward::SetAvailable(gameObject(), false); }
void ButtonTimer::enableButton() { AchievementReward::SetAvailable(gameObject(), true); }

void ButtonTimer::RemapReferences(const engine::ReferenceMap& map) { map.Remap(progressSlider); }
