#pragma once
// A picture that fades to fadeColor and then hides its object.
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

class FadeOutTexture : public engine::Behaviour {
public:
    FadeOutTexture();
    FadeOutTexture(const FadeOutTexture&) = default;

    engine::Ref<engine::GameObject> target;   // none: this object
    engine::Color fadeColor = engine::Color::white();
    float fadeSpeed = 1.0f;

    void StartFading();
    void OnFadeOutDone();

    void RemapReferences(const engine::ReferenceMap& map) override;
};
