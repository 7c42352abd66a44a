#pragma once
// Keeps the widget on its object at its picture's aspect ratio each frame: Height sets the
// height from the width, Width the width from the height.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIWidget;
}

class FixUIWidgetToAspectRatio : public engine::Behaviour {
public:
    enum class FixType { None = 0, Width = 1, Height = 2 };

    FixType type = FixType::None;
    engine::Ref<engine::UIWidget> ui;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;
};
