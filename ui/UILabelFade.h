#pragma once
// A label that shows opaque white again on StartFade and fades to fadeColor fadeTime seconds
// later, over fadeSpeed seconds.
#include "engine/Behaviour.h"
#include "engine/Color.h"

class UILabelFade : public engine::Behaviour {
public:
    UILabelFade();
    UILabelFade(const UILabelFade&) = default;

    float fadeTime = 3.0f;
    float fadeSpeed = 1.0f;
    engine::Color fadeColor{0.0f, 0.0f, 0.0f, 0.0f};

    void StartFade();
    void _StartFade();
};
