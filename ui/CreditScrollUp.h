#pragma once
// Scrolls the credits view steadily; once the view has passed below the credits it starts
// again from the top.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIDraggableCamera;
}

class CreditScrollUp : public engine::Behaviour {
public:
    static constexpr float kWrapJump = 1000.0f;

    float speed = 0.0f;   // units per second; negative scrolls down

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::Ref<engine::UIDraggableCamera> drag_;
};
