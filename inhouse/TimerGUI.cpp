/*
 * Counts game time up to duration and shows what is left as minutes, seconds and a bar.
 * OnActivated or ResumeTimer arms it; OnFrame then adds the frame time, draws through Show and
 * raises OnTimeFinished when time runs out.
 */
#include "inhouse/TimerGUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasText.h"

namespace QVStandardExt::HUD {
namespace {

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

engine::Color Mix(engine::Color a, engine::Color b, float k) {
    return engine::Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k);
}

} // namespace

void TimerGUI::SplitRemaining(double remaining, int& minutes, int& seconds) {
    // Rounds up, so 61.2 s shows as 01:02 and zero appears only at the end. The small allowance
    // keeps floating-point noise just above 60 from showing as 61.
    const auto whole = static_cast<long long>(std::ceil(std::max(0.0, remaining) - 1e-9));
    minutes = static_cast<int>(whole / 60);
    seconds = static_cast<int>(whole % 60);
}

void TimerGUI::OnActivated() {
    // A timer already armed, for example by ResumeTimer, keeps its time.
    if (timerEnabled) return;
    time = 0.0;
    timerEnabled = true;
}

void TimerGUI::OnDeactivated() { timerEnabled = false; }

void TimerGUI::ResumeTimer(double t) {
    time = t;
    timerEnabled = true;
}

void TimerGUI::OnFrame() {
    if (!timerEnabled) return;
    time += engine::Time::deltaTime();
    Show();
    if (time >= duration || duration <= 0.0) {
        // Cleared before the event, so a listener that calls ResumeTimer leaves the timer running.
        timerEnabled = false;
        OnTimeFinished.Raise();
    }
}

void TimerGUI::Show() {
    int minutes = 0, seconds = 0;
    SplitRemaining(duration - time, minutes, seconds);
    if (minutesLabel) minutesLabel->text = TwoDigits(minutes);
    if (secondsLabel) secondsLabel->text = TwoDigits(seconds);
    const float f = duration > 0.0 ? engine::Mathf::Clamp01(static_cast<float>(1.0 - time / duration)) : 0.0f;
    if (progressImage) progressImage->fillAmount = f;
    engine::Color labelColour = engine::Color::white(), barColour = startColor;
    // Over the last fifth the colours move towards endColor: f = 0.1 gives k = 0.5, halfway. At f
    // = 0.2 k is 1, so there is no jump.
    if (f < 0.2f) {
        const float k = engine::Mathf::Clamp01(5.0f * f);
        labelColour = Mix(endColor, engine::Color::white(), k);
        barColour = Mix(endColor, startColor, k);
    }
    if (minutesLabel) minutesLabel->color = labelColour;
    if (progressImage) progressImage->color = barColour;
    if (secondsLabel) secondsLabel->color = labelColour;
}

void TimerGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(minutesLabel);
    map.Remap(secondsLabel);
    map.Remap(progressImage);
}

} // namespace QVStandardExt::HUD
