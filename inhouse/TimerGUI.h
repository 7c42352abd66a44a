#pragma once
// A countdown with minute and second labels and a draining bar, in game time. The time
// left is shown rounded up to whole seconds; the bar and labels turn to endColor during
// the last fifth. Activation starts it from 0, deactivation stops it; reaching duration
// (a duration of 0 or less at once, with an empty bar) raises OnTimeFinished once.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class CanvasImage;
class CanvasText;
}

namespace QVStandardExt::HUD {

class TimerGUI : public engine::Behaviour {
public:
    double time = 0.0;
    double duration = 30.0;
    engine::Ref<engine::CanvasText> minutesLabel;
    engine::Ref<engine::CanvasText> secondsLabel;
    engine::Ref<engine::CanvasImage> progressImage;
    engine::Color startColor = engine::Color::white();
    engine::Color endColor = engine::Color::red();
    bool timerEnabled = false;       // running
    engine::Event<> OnTimeFinished;
    std::string minuteString, secondString, durationStringFormat;

    void ResumeTimer(double t);
    void UpdateDurationLabel(engine::Color colour) {}
    void RemapReferences(const engine::ReferenceMap& map) override;

    // Whole minutes and seconds of the time left, rounded up to a second.
    static void SplitRemaining(double remaining, int& minutes, int& seconds);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    void Show();
};

} // namespace QVStandardExt::HUD
