/*
 * Turns an object's local rotation from its value at Begin to a target; OnUpdate sets the point
 * between them for the factor it receives.
 */
#include "inhouse/InhouseTweenRotation.h"

#include "engine/Transform.h"

namespace QVStandardExt {

TweenRotation* TweenRotation::Begin(engine::GameObject* object, float duration, engine::Quaternion rot) {
    auto* comp = UITweener::Begin<TweenRotation>(object, duration);
    if (!comp) return nullptr;
    comp->from = object->transform()->localRotation();
    comp->to = rot;
    comp->FinishIfInstant();
    return comp;
}

void TweenRotation::OnUpdate(float factor, bool) {
    // Fetched on the first update and kept for later ones.
    if (!mTrans) mTrans = transform();
    mTrans->SetLocalRotation(engine::Quaternion::Slerp(from, to, factor));
}

} // namespace QVStandardExt
