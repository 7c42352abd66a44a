#pragma once
// The no-fuel dialog's countdown: when it runs out, its button presses itself.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class MessageButton;

class NoFuelMessage : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> timerLabel;
    engine::Ref<MessageButton> Button;
    float remaining = 15.0f;
    float elapsed = 0.0f;

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ShowRemaining();
};
