#pragma once
// A label that shows white, then fades out after fadeTime seconds (real time).
#include "engine/Behaviour.h"

class UILabelFade : public engine::Behaviour {
public:
    float fadeTime = 1.0f;       // seconds shown before the fade
    float fadeDuration = 0.5f;   // seconds of the fade itself
    bool fading = false;
    float elapsed = 0.0f;

    void StartFade();

protected:
    void OnFrame() override;
};
