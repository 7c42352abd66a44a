/*
 * Counts whole seconds down on a label and reports start and end through callbacks. Init creates
 * and starts the timer, OnFrame gathers frame time and takes one second off per interval, and
 * EndTimer runs once the count is no longer positive.
 */
#include "ui/CountDownTimer.h"

#include <cstdio>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"

CountDownTimer* CountDownTimer::Init(engine::GameObject* owner, engine::UILabel* lbl, std::int64_t timeLeftInMilliSec,
                                     Callback onStart, Callback onEnd) {
    if (!lbl || !owner) {
        Debug::LogError("CountDownTimer label is Null");
        return nullptr;
    }
    auto* timer = owner->AddComponent<CountDownTimer>();
    timer->label = lbl;
    // Integer division drops the part second: 1999 ms gives 1 s.
    timer->timeLeftInSeconds = timeLeftInMilliSec / 1000;
    timer->OnStart = std::move(onStart);
    timer->OnEnd = std::move(onEnd);
    timer->StartTimer();
    return timer;
}

std::string CountDownTimer::Format(std::int64_t seconds) {
    if (seconds <= 0) return {};
    const std::int64_t days = seconds / 86400;
    // 93784 s is 26 full hours, so 1d 2h; 1563 full minutes leave 3m, and 4s remain.
    const int hours = static_cast<int>(seconds / 3600 % 24);
    const int minutes = static_cast<int>(seconds / 60 % 60);
    const int secs = static_cast<int>(seconds % 60);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lldd %dh %dm %ds", static_cast<long long>(days), hours, minutes, secs);
    return buf;
}

void CountDownTimer::StartTimer() {
    update = true;
    shown_.clear();
    if (label) label->SetText("");
    if (OnStart) {
        // Runs a copy, so a callback that assigns a new OnStart does not destroy the function
        // being executed.
        auto start = OnStart;
        start();
    }
    // With no time left the label stays blank, and the first tick ends the timer.
    if (timeLeftInSeconds > 0) Show();
}

void CountDownTimer::EndTimer() {
    update = false;
    shown_.clear();
    if (label) label->SetText("");
    if (OnEnd) {
        auto end = OnEnd;
        end();
    }
}

void CountDownTimer::Show() {
    if (!label) return;
    shown_ = Format(timeLeftInSeconds);
    label->SetText(shown_);
}

void CountDownTimer::OnFrame() {
    if (!update) return;
    elapsed += engine::Time::deltaTime();
    if (elapsed < interval) return;
    elapsed = 0.0f;
    --timeLeftInSeconds;
    if (timeLeftInSeconds > 0) Show();
    else EndTimer();
}

void CountDownTimer::RemapReferences(const engine::ReferenceMap& map) { map.Remap(label); }
