/*
 * Keeps a checked flag in step with its check sprite, its radio group and its listeners.
 * SetChecked guards the radio rule and Set does the work; before OnStart, Set only records the
 * starting state and announces nothing.
 */
#include "engine/ui/UICheckbox.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UICheckbox* UICheckbox::current = nullptr;

UICheckbox::UICheckbox() { RegisterMessage("OnClick", &UICheckbox::OnClick); }

void UICheckbox::OnStart() {
    if (started_) return;
    started_ = true;
    // Set returns early when nothing changes, so the flag first takes the opposite value; the
    // starting state is then applied and announced, without a fade.
    checked_ = !startsChecked;
    bool instant = instantTween;
    instantTween = true;
    Set(startsChecked);
    instantTween = instant;
}

void UICheckbox::SetChecked(bool state) {
    // A radio button can only be unchecked by checking another one.
    if (radioButtonRoot && !state && !optionCanBeNone && started_) return;
    Set(state);
}

void UICheckbox::OnClick() {
    if (enabled()) SetChecked(!checked_);
}

void UICheckbox::Set(bool state) {
    if (!started_) {
        startsChecked = state;
        checked_ = state;
        if (checkSprite) checkSprite->SetAlpha(state ? 1.0f : 0.0f);
        return;
    }
    if (checked_ == state) return;
    if (radioButtonRoot && state) {
        // Calls Set directly, since SetChecked would refuse to uncheck a radio button.
        for (UICheckbox* other : radioButtonRoot->gameObject()->GetComponentsInChildren<UICheckbox>(true))
            if (other != this && other->radioButtonRoot.get() == radioButtonRoot.get() && other->checked_)
                other->Set(false);
    }
    checked_ = state;
    if (checkSprite) {
        if (instantTween) checkSprite->SetAlpha(state ? 1.0f : 0.0f);
        else TweenAlpha::Begin(checkSprite->gameObject(), 0.15f, state ? 1.0f : 0.0f);
    }
    // A listener may destroy this checkbox; the Ref then stops further member reads.
    Ref<UICheckbox> self(this);
    UICheckbox* previous = current;
    current = this;
    onStateChange.Raise(state);
    if (self && eventReceiver && !functionName.empty())
        eventReceiver->SendMessage(functionName, Value(state), SendMessageOptions::DontRequireReceiver);
    current = previous;
}

} // namespace engine
