#pragma once
// A placement handle of the controls layout editor, one on each layout element of the
// editor's copy of the control set: a press selects the control, a drag moves it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class CarControls;
class ControlsLayout;
class UILayout;
namespace engine { class UIBoxCollider; }

class LayoutCustomizer : public engine::Behaviour {
public:
    LayoutCustomizer();
    LayoutCustomizer(const LayoutCustomizer& o) = default;

    float ScaleFactor = 2.0f;   // the largest size relative to the template size
    static engine::Ref<LayoutCustomizer> current;
    engine::Ref<UILayout> layout;
    engine::Ref<engine::GameObject> borderObj;
    engine::Ref<engine::UIBoxCollider> boxCollider;
    engine::Ref<CarControls> controls;
    engine::Ref<ControlsLayout> manager;

    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
};
