#pragma once
// The soccer driver's ball: holds the ball's animation (its own object's when unset).
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Animation;
}

class BallAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> ballAnimation;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
};
