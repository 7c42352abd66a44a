/*
 * Tweens the colour of the target, or of this object when none is set, and switches this object
 * off when the tween reports its end.
 */
#include "ui/FadeOutTexture.h"

#include "engine/GameObject.h"
#include "engine/ui/Tweens.h"

FadeOutTexture::FadeOutTexture() {
    RegisterMessage("StartFading", &FadeOutTexture::StartFading);
    RegisterMessage("OnFadeOutDone", &FadeOutTexture::OnFadeOutDone);
}

void FadeOutTexture::StartFading() {
    engine::GameObject* go = target ? target.get() : gameObject();
    if (auto* tween = engine::TweenColor::Begin(go, fadeSpeed, fadeColor)) {
        tween->method = engine::UITweener::Method::EaseOut;
        // The end is reported here even if the tween runs on another object, because OnFadeOutDone
        // is registered on this component.
        tween->eventReceiver = gameObject();
        tween->callWhenFinished = "OnFadeOutDone";
    }
}

void FadeOutTexture::OnFadeOutDone() { gameObject()->SetActive(false); }

void FadeOutTexture::RemapReferences(const engine::ReferenceMap& map) { map.Remap(target); }
