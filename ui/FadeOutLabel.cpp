/*
 * Shows a hint until a saved flag says it has faded. OnActivated reads the flag and either shows
 * the target and schedules doFade or hides it. The timer and a press both lead to doFade, which
 * saves the flag and starts a colour tween; when that ends, its message stops the label's
 * animation.
 */
#include "ui/FadeOutLabel.h"

#include "core/EncryptedPlayerPrefs.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/ui/Tweens.h"
#include "ui/UILabelAnimated.h"

FadeOutLabel::FadeOutLabel() {
    RegisterMessage("OnPress", &FadeOutLabel::OnPress);
    RegisterMessage("doFade", &FadeOutLabel::doFade);
    RegisterMessage("disableAnimatedText", &FadeOutLabel::disableAnimatedText);
}

void FadeOutLabel::OnActivated() {
    showedBefore = EncryptedPlayerPrefs::GetInt(prefKey, 0);
    if (!target) return;
    if (auto* tween = target->GetComponent<engine::TweenColor>()) {
        // A fade ran in this scene: show the hint once more.
        QVStandardExt::UTILES::SetCompnentEnable<UILabelAnimated>(target.get(), true);
        engine::DestroyImmediate(tween);
        // Only the copy in memory is reset, which lets doFade run again; the saved flag stays 1.
        showedBefore = 0;
    }
    if (showedBefore != 1) {
        target->SetActive(true);
        QVStandardExt::UTILES::SetCompnentEnable<UILabelAnimated>(target.get(), true);
        // With Repeat off no timer runs, and the hint waits for a press or a direct doFade.
        if (Repeat) Invoke("doFade", fadeTime);
        else CancelInvoke("doFade");
        return;
    }
    Hide();
}

void FadeOutLabel::OnDeactivated() {
    // A hint not yet faded keeps its scheduled fade.
    if (showedBefore == 1) Hide();
}

void FadeOutLabel::Hide() {
    if (target) {
        QVStandardExt::UTILES::SetCompnentEnable<UILabelAnimated>(target.get(), false);
        target->SetActive(false);
    }
    CancelInvoke("doFade");
}

void FadeOutLabel::OnPress(bool) {
    if (fadeOnPress) doFade();
}

void FadeOutLabel::doFade() {
    // Press and timer can both arrive; the first sets the flag and the later one stops here.
    if (showedBefore == 1) return;
    // Saved before the fade starts, so a hint interrupted halfway still counts as shown.
    EncryptedPlayerPrefs::SetInt(prefKey, 1);
    EncryptedPlayerPrefs::Save();
    showedBefore = 1;
    startFading();
}

void FadeOutLabel::startFading() {
    if (!target) return;
    if (auto* tween = engine::TweenColor::Begin(target.get(), fadeSpeed, fadeColor)) {
        tween->method = engine::UITweener::Method::EaseOut;
        // The tween sits on the target, but the finishing message must come to this object, where
        // disableAnimatedText is registered.
        tween->eventReceiver = gameObject();
        tween->callWhenFinished = "disableAnimatedText";
    }
}

void FadeOutLabel::disableAnimatedText() {
    if (target) QVStandardExt::UTILES::SetCompnentEnable<UILabelAnimated>(target.get(), false);
}

void FadeOutLabel::RemapReferences(const engine::ReferenceMap& map) { map.Remap(target); }
