#pragma once
// The between-videos countdown of a car's unlock series: 5 s counted down on a label and a
// progress bar over the car being unlocked, then the series' next video.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarButton;
class progressBarGUI;
namespace engine {
class UILabel;
}

class AdsPlaylist : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> textLabel;
    engine::Ref<CarButton> carButton;
    engine::Ref<progressBarGUI> progressBar;
    bool startTimer = false;
    float elapsed = 0.0f;
    float interval = 1.0f;
    float totalTime = 5.0f;
    float remainingTime = 5.0f;
    std::string carId;

    AdsPlaylist();
    void StartTimer(const std::string& car);
    void Close();   // the close button: no further video
    void FinishTimer();
    void UpdateTimer();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;

private:
    void ShowProgress();
};
