#pragma once
// The touch area behind the garage's news strip: a press on it holds the strip, and while
// the player handles the strip the garage camera does not orbit. Ignored in the photo mode.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UILabelNews;

class NewsBackground : public engine::Behaviour {
public:
    static constexpr float kBlockSeconds = 0.2f;

    engine::Ref<UILabelNews> newsLabel;
    bool mouseDown = false;

    void OnPress(bool isPressed);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    static void BlockRotation();
};
