#pragma once
// The frame rate in a label: frames counted over windows of at least one second of real time.
// "OnClick" strips the interface bare but for its own label and panel.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class UILabel; }

// The frame counting on its own, fed real times.
struct FrameRateWindow {
    float elapsed = 0.0f;
    int fps = 0;
    float lastUpdateTime = 0.0f;
    // Counts a frame at real time now; true with shown set when a window closed.
    bool Frame(float now, int& shown);
};

class FPSNGUILabel : public engine::Behaviour {
public:
    FPSNGUILabel();

    FrameRateWindow window;
    engine::Ref<engine::UILabel> nGuiLabel;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnClick();

private:
    char text_[16] = {};
};

// The real time since the start, in a 200 x 200 box from the screen's centre.
class TImeSinceStart : public engine::Behaviour {
public:
    void OnImmediateGui() override;
};
