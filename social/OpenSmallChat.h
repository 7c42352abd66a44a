#pragma once
// The inbox global chat's button back to the small chat: outside the garage it closes the
// inbox (the race chat stands behind it); in the garage its collider stays off.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIBoxCollider;
}

class OpenSmallChat : public engine::Behaviour {
public:
    OpenSmallChat();
    OpenSmallChat(const OpenSmallChat&) = default;

    void OnClick();

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    static bool InGarage();
    engine::Ref<engine::UIBoxCollider> collider_;
};
