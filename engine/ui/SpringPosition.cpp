/*
 * Eases an object towards a target frame by frame: Begin arms the component, and OnFrame steps it
 * until it is near enough, then disables it and reports the arrival.
 */
#include "engine/ui/SpringPosition.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIMath.h"

namespace engine {

SpringPosition* SpringPosition::Begin(GameObject* go, Vector3 pos, float strength) {
    if (!go) return nullptr;
    auto* sp = go->GetComponent<SpringPosition>();
    if (!sp) sp = go->AddComponent<SpringPosition>();
    sp->target = pos;
    sp->strength = strength;
    // A reused spring drops the handlers of its earlier move, so subscribe after Begin returns.
    sp->onFinished.Clear();
    if (!sp->enabled()) {
        sp->SetEnabled(true);
    }
    return sp;
}

void SpringPosition::OnFrame() {
    float dt = ignoreTimeScale ? UpdateRealTimeDelta() : Time::deltaTime();
    Transform* t = transform();
    Vector3 current = worldSpace ? t->position() : t->localPosition();
    Vector3 next = UIMath::SpringLerp(current, target, strength, dt);
    // Squared distance: the spring counts as arrived within 0.01 units, then snaps exactly onto
    // the target.
    bool done = (next - target).sqrMagnitude() < 0.0001f;
    if (done) next = target;
    if (worldSpace) t->SetPosition(next);
    else t->SetLocalPosition(next);
    if (!done) return;
    // Disabled before the callbacks, so a handler that calls Begin again leaves the spring
    // running.
    SetEnabled(false);
    onFinished.Raise(this);
    if (eventReceiver && !callWhenFinished.empty())
        eventReceiver->SendMessage(callWhenFinished, Value(this), SendMessageOptions::DontRequireReceiver);
}

} // namespace engine
