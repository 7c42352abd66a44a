#pragma once
// Holds a widget's secondary alpha factor at Alpha.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIWidget;
}

class UILabelAlpha : public engine::Behaviour {
public:
    float Alpha = 1.0f;
    engine::UIWidget* widget();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;

private:
    engine::Ref<engine::UIWidget> _widget;
};
