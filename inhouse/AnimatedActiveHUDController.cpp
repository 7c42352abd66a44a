/*
 * Plays a clip by setting its time by hand. VisibilityChanged fetches the clip's state, stops
 * normal playback and puts the time at the start or end; OnFrame then moves it a step per frame.
 * Once shown, the state is dropped; once hidden, the object goes off.
 */
#include "inhouse/AnimatedActiveHUDController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"

namespace QVStandardExt::HUD {

engine::AnimationState* AnimatedActiveHUDController::animState() {
    if (!animation_) animState_ = nullptr;
    return animState_;
}

bool AnimatedActiveHUDController::fullVisible() {
    engine::AnimationState* s = animState();
    // No state gives true, which includes the time after a finished show.
    return !s || s->time() >= s->length();
}

void AnimatedActiveHUDController::OnActivated() {
    if (!visible) SetAlpha(0.0f);
}

void AnimatedActiveHUDController::VisibilityChanged() {
    lastRealTime = Now();
    auto* anim = GetComponent<engine::Animation>();
    animation_ = engine::Ref<engine::Animation>(anim);
    animState_ = anim ? anim->GetState(showAnimation) : nullptr;
    if (!animState_) {
        if (!loggedMissing_) {
            loggedMissing_ = true;
            engine::Logger::LogError("AnimatedActiveHUDController has no animation clip \"" + showAnimation + "\"", this);
        }
        gameObject()->SetActive(visible);
        return;
    }
    anim->Stop();
    animState_->enabled = true;
    animState_->weight = 1.0f;
    // Speed zero leaves the clip's time to OnFrame.
    animState_->speed = 0.0f;
    animState_->SetTime(visible ? 0.0f : animState_->length());
    if (visible) gameObject()->SetActive(true);
}

void AnimatedActiveHUDController::OnFrame() {
    engine::AnimationState* s = animState();
    if (!s) return;
    UpdateDeltaTime();
    // With fadeSpeed 2 and a DeltaTime of 0.1 the time moves by 0.2.
    s->SetTime(s->time() + (visible ? 1.0f : -1.0f) * DeltaTime * fadeSpeed);
    if (!visible && s->time() <= 0.0f) {
        gameObject()->SetActive(false);
    } else if (visible && s->time() >= s->length()) {
        s->SetTime(s->length());
        // Ends the stepping until VisibilityChanged fetches the state again.
        animState_ = nullptr;
    }
}

} // namespace QVStandardExt::HUD
