/*
 * Builds a copy of the control set when the editor is created and edits the placement of that
 * copy. Each UILayout in the copy gets a LayoutCustomizer, which reports presses and drags back
 * here; a press sets the selection that Scale later works on, while Drag is told its control
 * directly. Both mark the layout as changed, and Save writes nothing until one of them has taken
 * effect. The frame step plays the opening clip while game time stands still and keeps the garage
 * camera from turning.
 */
#include "car/input/ControlsLayout.h"

#include <cmath>

#include "car/input/CarControls.h"
#include "car/input/LayoutCustomizer.h"
#include "car/input/motionsStick.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "garage/CameraRotate.h"
#include "race_view/hud/ControlGizmoTransform.h"
#include "session/GameSession.h"
#include "ui/UILayout.h"

namespace {

constexpr float kHoldOrbitSeconds = 0.5f;

void ResetLocal(engine::Transform* t, engine::Vector3 scale = engine::Vector3::one()) {
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(scale);
}

// The layer belongs to each object separately, so the whole subtree is walked; setting the root
// alone would leave the children on the template's layer.
void SetLayerBelow(engine::GameObject* g, int layer) {
    g->SetLayer(layer);
    for (engine::GameObject* child : g->Children()) SetLayerBelow(child, layer);
}

bool Finite(float v) { return std::isfinite(v); }

} // namespace

ControlsLayout::ControlsLayout() {
    RegisterMessage("Save", &ControlsLayout::Save);
    RegisterMessage("Reset", &ControlsLayout::Reset);
    RegisterMessage("FixAllCustomColliders", &ControlsLayout::FixAllCustomColliders);
}

void ControlsLayout::OnCreate() {
    // The gizmo is hidden from here until the first press on a control. Its scale component is
    // searched for on the "Scale" child only if none was assigned beforehand.
    BuildCopy();
    if (gizmo) {
        if (engine::GameObject* handle = ZDUtiles::findChildByName(gizmo.get(), "Scale")) scaleObj = handle->transform();
        if (!gizmoScale && scaleObj) gizmoScale = scaleObj->gameObject()->GetComponent<ControlGizmoTransform>();
        gizmo->SetActive(false);
    }
}

void ControlsLayout::BuildCopy() {
    if (!CarControlTemplate) return;
    engine::Transform* parent = Cam ? Cam->transform() : transform();
    engine::GameObject* copy = engine::Instantiate(CarControlTemplate.get(), parent);
    if (!copy) return;
    ResetLocal(copy->transform());
    SetLayerBelow(copy, parent->gameObject()->layer());
    if (copyDepthLift != 0)
        for (auto* widget : copy->GetComponentsInChildren<engine::UIWidget>(true)) widget->SetDepth(widget->depth() + copyDepthLift);
    CarControlsObj = copy->GetComponent<CarControls>();
    if (!CarControlsObj) return;
    // The flag is set before Init and UpdateControlSettings, so both already run on a set that is
    // marked as a layout copy.
    CarControlsObj->IsLayout = true;
    CarControlsObj->Init();
    CarControlsObj->SetCamera(Cam.get());
    CarControlsObj->UpdateControlSettings();
    // The motion areas have no placement of their own; in the copy they take no presses.
    for (auto& stick : CarControlsObj->mStick)
        if (stick) stick->SetEnabled(false);
    layouts.clear();
    CarControlsObj->layouts.clear();
    for (UILayout* layout : copy->GetComponentsInChildren<UILayout>(true)) {
        layouts.emplace_back(layout);
        layout->useCustomCollider = true;
        auto* handle = layout->GetComponent<LayoutCustomizer>();
        // A handle that came with the template is reused, so an element does not end up with two
        // of them reporting the same drag.
        if (!handle) handle = layout->gameObject()->AddComponent<LayoutCustomizer>();
        handle->manager = this;
        handle->controls = CarControlsObj;
        CarControlsObj->layouts.emplace_back(handle);
    }
}

// World size of one UI unit, used to turn drag lengths into world or scale steps; without a UIRoot
// above the editor the factor is one.
engine::Vector3 ControlsLayout::RootScale() const {
    engine::UIRoot* root = GetComponentInParent<engine::UIRoot>();
    return root ? root->transform()->lossyScale() : engine::Vector3::one();
}

void ControlsLayout::MoveHandle() {
    if (!gizmoScale || !scaleObj) return;
    engine::Transform* handle = gizmoScale->transform();
    // Puts the gizmo's scale component back on the handle after the control has moved or changed
    // size. When both are the same object there is nothing to follow.
    if (handle != scaleObj.get()) handle->SetPosition(scaleObj->position());
}

void ControlsLayout::controlPressed(LayoutCustomizer* control) {
    if (!control) return;
    selected = control;
    if (gizmo) {
        gizmo->transform()->SetParent(control->transform(), false);
        gizmo->SetActive(false);
        gizmo->SetActive(true);
        engine::UIBoxCollider* box = control->boxCollider.get();
        if (box) {
            gizmo->transform()->SetLocalPosition(box->center);
            gizmo->transform()->SetLocalRotation(engine::Quaternion::identity());
            // The gizmo is stretched by the collider's size, so a collider of 120 by 80 gives a
            // local scale of (120, 80, 1). Without a collider it sits unscaled at the control's
            // origin.
            gizmo->transform()->SetLocalScale(engine::Vector3(box->size.x, box->size.y, 1.0f));
        } else {
            ResetLocal(gizmo->transform());
        }
    }
    MoveHandle();
}

void ControlsLayout::Drag(LayoutCustomizer* control, float dx, float dy) {
    if (!control || !Finite(dx) || !Finite(dy)) return;
    const engine::Vector3 root = RootScale();
    engine::Transform* t = control->transform();
    // The move is made in world space: with a root scale of 0.0025, a drag of 40 shifts the
    // control by 0.1. Non-finite deltas were dropped above, since a single one would spoil the
    // position for good.
    t->SetPosition(t->position() + engine::Vector3(dx * root.x, dy * root.y, 0.0f));
    MoveHandle();
    changed = true;
}

void ControlsLayout::Scale(float delta) {
    LayoutCustomizer* control = selected.get();
    if (!control || !control->layout || !Finite(delta)) return;
    const engine::Vector3 o = control->layout->orginalScale;
    const float s0 = std::hypot(o.x, o.y);
    // A template without width has no aspect to keep.
    if (o.x == 0.0f || s0 == 0.0f || !Finite(s0)) return;
    engine::Transform* t = control->transform();
    // Width takes the step and height follows from the template's aspect: for a template of (2,
    // 1), a new x of 3 gives y = 1.5.
    const float x = t->localScale().x + RootScale().x * delta;
    const float y = (o.y / o.x) * x;
    const float s = std::hypot(x, y);
    // The size is measured as the diagonal of x and y. With a template of (1, 1) and ScaleFactor 2
    // it must lie between about 1.41 and 2.83. A step that would leave this range is dropped, not
    // cut to the limit, so a control at 1.9 stays there when asked to go to 2.1. The finite test
    // stands by itself because comparisons with NaN are false.
    if (!Finite(s) || s < s0 || s > s0 * control->ScaleFactor) return;
    t->SetLocalScale(engine::Vector3(x, y, o.z));
    MoveHandle();
    changed = true;
}

void ControlsLayout::Save() {
    if (!changed) return;
    for (auto& layout : layouts)
        if (layout) layout->SaveCustomLayout();
    // The preferences are flushed once, after all the layouts have stored their values.
    engine::PlayerPrefs::Save();
}

void ControlsLayout::Reset() {
    for (auto& layout : layouts) {
        if (!layout) continue;
        // The stored placement is cleared before fix runs, so the element is laid out again
        // without it.
        layout->ClearCustomLayout();
        layout->fix();
    }
    engine::PlayerPrefs::Save();
    MoveHandle();
    // Nothing is left to store, so a Save straight after a Reset returns at once.
    changed = false;
}

void ControlsLayout::FixAllCustomColliders() {
    // The list is rebuilt from the editor's own children, inactive ones included, so it also
    // replaces the entries that Save and Reset walk.
    layouts.clear();
    for (UILayout* layout : GetComponentsInChildren<UILayout>(true)) {
        layouts.emplace_back(layout);
        layout->FillCustomCollider();
    }
}

void ControlsLayout::OnFrame() {
    if (GameSession::timeScale() == 0.0f && anim) {
        if (engine::AnimationState* state = anim->GetState(kOpeningClip); state && state->length() > 0.0f) {
            // Scaled time does not advance during a pause, so the clip is sampled by hand from
            // unscaled time. The position stops at the end: a clip of 0.5 seconds is at 0.5 after
            // 0.25 seconds and stays at 1 after 0.8. The length test above keeps the division from
            // meeting zero.
            animationTime += engine::Time::unscaledDeltaTime();
            state->enabled = true;
            state->weight = 1.0f;
            state->SetNormalizedTime(std::fmin(animationTime / state->length(), 1.0f));
            anim->Sample();
        }
    }
    // Written again every frame, so the hold does not run out while the editor is active.
    if (CameraRotate* rotate = CameraRotate::instance.get()) rotate->DisableRotating = kHoldOrbitSeconds;
}

void ControlsLayout::RemapReferences(const engine::ReferenceMap& map) {
    // All Ref fields of the class are listed; a new one needs its own line here to be remapped.
    map.Remap(CarControlTemplate);
    map.Remap(CarControlsObj);
    map.Remap(Cam);
    map.Remap(anim);
    map.Remap(layouts);
    map.Remap(gizmo);
    map.Remap(selected);
    map.Remap(gizmoScale);
    map.Remap(scaleObj);
}
