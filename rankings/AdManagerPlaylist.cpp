/*
 * Runs a per-frame countdown between two videos of a car's unlock series. StartTimer resets the
 * clock and shows the car; from then on each frame lowers the remaining time and moves the
 * progress bar, while the label changes once per interval. When the time is used up the next video
 * is requested and the object destroyed; Close destroys it without that request. Both ends clear
 * startTimer, the flag that lets frames count.
 */
#include "rankings/AdManagerPlaylist.h"

#include <algorithm>
#include <cmath>

#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "garage/CarButton.h"
#include "ui/UIGridSelected.h"
#include "race_view/hud/progressBarGUI.h"
#include "rankings/AdManager.h"

AdsPlaylist::AdsPlaylist() {
    RegisterMessage("Close", &AdsPlaylist::Close);
}

void AdsPlaylist::StartTimer(const std::string& car) {
    carId = car;
    gameObject()->SetActive(true);
    startTimer = true;
    totalTime = 5.0f;
    remainingTime = 5.0f;
    elapsed = 0.0f;
    if (textLabel) textLabel->SetText("5");
    if (progressBar) progressBar->progress = 100;
    engine::GameObject* garage = engine::GameObject::Find("_Inst_GarageScene");
    engine::GameObject* carView = garage ? ZDUtiles::findChildByName(garage, "carView") : nullptr;
    // Without the garage scene or the button only the car display is skipped; the countdown set up
    // above still runs.
    if (!carView || !carButton) return;
    carButton->grid = ZDUtiles::findChildByName<UIGridSelected>(carView, "camera", false);
    carButton->SetCar(car);
}

void AdsPlaylist::OnFrame() {
    if (!startTimer) return;
    const float dt = engine::Time::deltaTime();
    remainingTime -= dt;
    ShowProgress();
    elapsed += dt;
    if (elapsed >= interval) {
        elapsed = 0.0f;
        UpdateTimer();
    }
}

void AdsPlaylist::ShowProgress() {
    if (!progressBar) return;
    // With 2.5 s of 5 s left this gives 50. The last frame can take the time below zero, hence the
    // clamp.
    const int percent = static_cast<int>(remainingTime / totalTime * 100.0f);
    progressBar->progress = std::clamp(percent, 0, 100);
}

void AdsPlaylist::UpdateTimer() {
    // Summed frame times miss whole seconds by a little: 4.000001 s left reads "4".
    constexpr float kSlack = 0.001f;
    // Five ticks of at least 1 s bring 5 s down to about zero. A rounding remainder such as
    // 0.000001 s still counts as finished, otherwise a sixth tick would be needed.
    if (remainingTime <= kSlack) {
        FinishTimer();
        return;
    }
    if (textLabel) textLabel->SetText(std::to_string(static_cast<int>(std::ceil(remainingTime - kSlack))));
}

void AdsPlaylist::FinishTimer() {
    startTimer = false;
    AdManager::ShowAdPlaylist();
    engine::Destroy(gameObject());
}

void AdsPlaylist::Close() {
    startTimer = false;
    engine::Destroy(gameObject());
}

void AdsPlaylist::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(textLabel);
    map.Remap(carButton);
    map.Remap(progressBar);
}
