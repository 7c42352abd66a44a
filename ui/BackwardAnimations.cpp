/*
 * Gathers the animations in an object's whole tree and starts their default clips in reverse. The
 * list from UnderRoot can be handed to PlayBackwards, whose result tells the caller how long the
 * slowest clip needs.
 */
#include "ui/BackwardAnimations.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"

namespace BackwardAnimations {

std::vector<engine::Animation*> UnderRoot(const engine::GameObject* obj) {
    std::vector<engine::Animation*> out;
    if (!obj) return out;
    engine::GameObject* root = obj->transform()->root()->gameObject();
    for (auto* anim : root->GetComponentsInChildren<engine::Animation>(false))
        if (anim->isActiveAndEnabled()) out.push_back(anim);
    return out;
}

float PlayBackwards(const std::vector<engine::Animation*>& anims) {
    float longest = 0.0f;
    for (auto* anim : anims) {
        if (!anim->clip) continue;
        const std::string& name = anim->clip->name();
        // The state must exist before its speed and time can be set, so a clip not yet added is
        // added under its own name.
        if (!anim->GetState(name)) anim->AddClip(anim->clip, name);
        engine::AnimationState* state = anim->GetState(name);
        state->speed = -1.0f;
        state->SetNormalizedTime(1.0f);
        anim->Play(name);
        // Poses the objects at the clip's end now rather than at the next animation update.
        anim->Sample();
        // Clips of 0.3 and 0.5 seconds give 0.5; an empty list gives 0.
        longest = std::max(longest, anim->clip->length());
    }
    return longest;
}

} // namespace BackwardAnimations
