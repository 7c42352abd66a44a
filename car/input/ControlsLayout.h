#pragma once
// The on-screen controls layout editor: an inert copy of the control set showing the
// player's scheme; a tap selects a control (the gizmo frames it), a drag moves it, the
// gizmo's scale handle resizes it within its template size and ScaleFactor times that;
// Save stores every control's placement, Reset drops them all.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarControls;
class ControlGizmoTransform;
class LayoutCustomizer;
class UILayout;
namespace engine { class Animation; class Camera; class Transform; }

class ControlsLayout : public engine::Behaviour {
public:
    static constexpr const char* kOpeningClip = "ControlsLayout";

    engine::Ref<engine::GameObject> CarControlTemplate;
    engine::Ref<CarControls> CarControlsObj;
    engine::Ref<engine::Camera> Cam;
    engine::Ref<engine::Animation> anim;
    std::vector<engine::Ref<UILayout>> layouts;
    engine::Ref<engine::GameObject> gizmo;
    engine::Ref<LayoutCustomizer> selected;
    engine::Ref<ControlGizmoTransform> gizmoScale;
    engine::Ref<engine::Transform> scaleObj;
    bool changed = false;
    float animationTime = 0.0f;
    // Added to the depth of the copy's widgets, so it draws over the screens below the editor.
    int copyDepthLift = 0;

    ControlsLayout();
    ControlsLayout(const ControlsLayout& o) = default;

    void controlPressed(LayoutCustomizer* control);
    void Drag(LayoutCustomizer* control, float dx, float dy);
    // Resizes the selected control by a signed drag length in pixels.
    void Scale(float delta);
    void Save();
    void Reset();
    void FixAllCustomColliders();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Vector3 RootScale() const;
    void MoveHandle();
    void BuildCopy();
};
