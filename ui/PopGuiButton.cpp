/*
 * A click leaves the screen in one of three ways. Animations found under the root are played
 * backwards and Close is invoked after the time PlayBackwards returns; failing those, active
 * animators get "Exit" and a real-time timer closes the screen; with neither, Close runs at once.
 * OnFrame serves the timer and, at a time scale of 0, poses the animations itself.
 */
#include "ui/PopGuiButton.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "session/GameSession.h"
#include "ui/BackwardAnimations.h"
#include "ui/GuiManager.h"

PopGuiButton::PopGuiButton() {
    RegisterMessage("OnClick", &PopGuiButton::OnClick);
    RegisterMessage("Close", &PopGuiButton::Close);
}

void PopGuiButton::OnClick() {
    animationTime = 1.0f;
    const auto found = BackwardAnimations::UnderRoot(gameObject());
    anims.assign(found.begin(), found.end());
    if (!found.empty()) {
        const float longest = BackwardAnimations::PlayBackwards(found);
        // A paused game also arms the real-time timer that OnFrame checks.
        if (GameSession::timeScale() == 0.0f) {
            update = true;
            startTime = engine::Time::realtimeSinceStartup();
        }
        Invoke("Close", longest);
        return;
    }
    animators.clear();
    engine::GameObject* root = gameObject()->transform()->root()->gameObject();
    for (auto* animator : root->GetComponentsInChildren<engine::Animator>(false))
        if (animator->isActiveAndEnabled()) animators.emplace_back(animator);
    if (animators.empty()) {
        Close();
        return;
    }
    // No length is read from the animators, so the fixed kRealTimeClose decides when the screen
    // goes.
    for (auto& animator : animators) animator->Play("Exit");
    update = true;
    startTime = engine::Time::realtimeSinceStartup();
}

void PopGuiButton::Close() { GuiManager::Pop(); }

void PopGuiButton::OnFrame() {
    // In normalized time 1 is the end of a clip, so counting down from 1 samples it from last pose
    // to first. The value -1 means no click has come yet.
    if (GameSession::timeScale() == 0.0f && animationTime != -1.0f && !anims.empty()) {
        for (auto& anim : anims) {
            animationTime -= engine::Time::unscaledDeltaTime();
            if (!anim || !anim->clip) continue;
            if (auto* state = anim->GetState(anim->clip->name())) {
                state->SetNormalizedTime(animationTime);
                anim->Sample();
            }
        }
    }
    if (update && engine::Time::realtimeSinceStartup() - startTime > kRealTimeClose) {
        update = false;
        Close();
    }
}
