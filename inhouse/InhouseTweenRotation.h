#pragma once
// The in-house rotation tweener: local rotation by spherical interpolation.
#include "engine/Quaternion.h"
#include "inhouse/InhouseUITweener.h"

namespace QVStandardExt {

class TweenRotation : public UITweener {
public:
    engine::Quaternion from = engine::Quaternion::identity(), to = engine::Quaternion::identity();
    engine::Transform* mTrans = nullptr;

    static TweenRotation* Begin(engine::GameObject* object, float duration, engine::Quaternion rot);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

} // namespace QVStandardExt
