/*
 * Feeds the weekly button from two sources: the time event, heard only while the button is active,
 * restarts the countdown, and WeeklyCompetition's static reward slots are polled for the badge.
 * OnStart also reads the stored time directly, so a time that arrived before the subscription is
 * still used. The countdown is given timeLeft, the same label whose text the weekly panel copies.
 */
#include "rankings/WeeklyLeaderboard.h"

#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "rankings/CompetitionRecords.h"
#include "rankings/WeeklyCompetition.h"
#include "startup/GetTimeEvent.h"
#include "startup/NetworkChecker.h"
#include "ui/CountDownTimer.h"
#include "ui/GuiManager.h"

WeeklyLeaderboard::WeeklyLeaderboard() { RegisterMessage("OnClick", &WeeklyLeaderboard::OnClick); }

void WeeklyLeaderboard::OnStart() {
    if (timeLeft) timeLeft->SetText("");
    OnGetTimeEvent();
    RefreshBadge();
}

void WeeklyLeaderboard::OnActivated() {
    listening_ = NetworkChecker::OnGetTimeEvent.Subscribe([this] { OnGetTimeEvent(); });
}

// The subscribed lambda holds a bare this, so the token is dropped as soon as the button goes
// inactive.
void WeeklyLeaderboard::OnDeactivated() { listening_ = {}; }

void WeeklyLeaderboard::OnGetTimeEvent() {
    if (GetTimeEvent::nextWeek.empty()) return;
    // Text that does not parse returns before the old countdown is touched, so one already running
    // goes on.
    const auto left = ParseEpochMilliseconds(GetTimeEvent::nextWeek);
    if (!left) {
        Debug::LogError("WeeklyLeaderboard : the time to the week's end does not read: " + GetTimeEvent::nextWeek);
        return;
    }
    // One countdown per button: a new event replaces the one started before.
    if (countdown_) {
        // Switched off before being destroyed, so the old timer does not compete with the new one
        // for the label.
        countdown_->SetEnabled(false);
        engine::Destroy(countdown_.get());
        countdown_ = nullptr;
    }
    countdown_ = CountDownTimer::Init(gameObject(), timeLeft.get(), *left, [] {}, [] {});
}

int WeeklyLeaderboard::getClaimCount() {
    // One point for each filled slot, so 0 to 3: rewards waiting for friends and overall give 2.
    return static_cast<int>(WeeklyCompetition::lastWeekFriendsRewards.has_value()) +
           static_cast<int>(WeeklyCompetition::lastWeekCountryRewards.has_value()) +
           static_cast<int>(WeeklyCompetition::lastWeekOverallRewards.has_value());
}

void WeeklyLeaderboard::RefreshBadge() {
    if (!notifyObject) return;
    const int count = getClaimCount();
    if (count > 0) {
        // The active state is tested first so that SetActive is called only on a real change,
        // while the number is rewritten on every refresh.
        if (!notifyObject->activeSelf()) notifyObject->SetActive(true);
        if (notifyLabel) notifyLabel->SetText(std::to_string(count));
    } else if (notifyObject->activeSelf()) {
        notifyObject->SetActive(false);
    }
}

void WeeklyLeaderboard::OnFrame() {
    checkNotificationElapsed += engine::Time::deltaTime();
    if (checkNotificationElapsed < kBadgeSeconds) return;
    checkNotificationElapsed = 0.0f;
    RefreshBadge();
}

void WeeklyLeaderboard::OnClick() {
    if (engine::GameObject::Find("weekly_competition")) return;
    StartRoutine(Open());
}

engine::Routine WeeklyLeaderboard::Open() {
    GuiManager::ShowConnectingSmallIcon(kIndicatorSeconds);
    co_await engine::WaitForSeconds(kDelaySeconds);
    co_await GuiManager::AsyncSetGui("weekly_competition", "");
    // Set after the panel has been awaited, so the hold does not begin during the delay or the
    // loading.
    if (CameraRotate* rotate = CameraRotate::instance.get()) rotate->DisableRotating = kHoldCameraSeconds;
}

void WeeklyLeaderboard::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(timeLeft);
    map.Remap(notifyLabel);
    map.Remap(notifyObject);
    map.Remap(countdown_);
}
