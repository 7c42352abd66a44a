/*
 * Sets the label white at once, then starts the colour tween from a delayed call by name, so
 * calling StartFade again restarts the wait.
 */
#include "ui/UILabelFade.h"

#include "engine/GameObject.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UILabel.h"

UILabelFade::UILabelFade() { RegisterMessage("_StartFade", &UILabelFade::_StartFade); }

void UILabelFade::StartFade() {
    // A tween left running could overwrite the white set next.
    if (auto* tween = GetComponent<engine::TweenColor>()) engine::DestroyImmediate(tween);
    if (auto* label = GetComponent<engine::UILabel>()) label->SetColor(engine::Color::white());
    CancelInvoke("_StartFade");
    Invoke("_StartFade", fadeTime);
}

void UILabelFade::_StartFade() {
    if (auto* tween = engine::TweenColor::Begin(gameObject(), fadeSpeed, fadeColor))
        tween->method = engine::UITweener::Method::EaseOut;
}
