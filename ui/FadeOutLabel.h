#pragma once
// A one-time hint: shown until it fades (after fadeTime, or on a press), and never again once
// faded, across scene loads and runs (a device-wide preference under prefKey).
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

class FadeOutLabel : public engine::Behaviour {
public:
    FadeOutLabel();
    FadeOutLabel(const FadeOutLabel&) = default;

    std::string prefKey = "Tut";
    engine::Ref<engine::GameObject> target;
    engine::Color fadeColor = engine::Color::white();
    float fadeTime = 10.0f;
    float fadeSpeed = 1.0f;
    bool Repeat = true;
    int showedBefore = 0;
    bool fadeOnPress = true;

    void OnPress(bool pressed);
    void doFade();
    void startFading();
    void disableAnimatedText();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Hide();
};
