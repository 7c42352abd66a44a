#pragma once
// Moves its object towards a target position along a spring; when it arrives it stops,
// raises onFinished and sends callWhenFinished to eventReceiver.
#include <string>

#include "engine/Event.h"
#include "engine/Vector3.h"
#include "engine/ui/IgnoreTimeScale.h"

namespace engine {

class SpringPosition : public IgnoreTimeScale {
public:
    Vector3 target;
    float strength = 10.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = false;
    Ref<GameObject> eventReceiver;
    std::string callWhenFinished;
    Event<SpringPosition*> onFinished;

    // Adds or reuses the spring on go, aims it at pos and enables it.
    static SpringPosition* Begin(GameObject* go, Vector3 pos, float strength);

    SpringPosition() = default;
    SpringPosition(const SpringPosition& o)
        : IgnoreTimeScale(o), target(o.target), strength(o.strength), worldSpace(o.worldSpace),
          ignoreTimeScale(o.ignoreTimeScale), eventReceiver(o.eventReceiver), callWhenFinished(o.callWhenFinished) {}

protected:
    void OnFrame() override;
};

} // namespace engine
