/*
 * Ties a colour button to the palette and the garage camera. The icon's colour is read from the
 * palette again in each late frame, while press, click, drag and selection messages hold the
 * camera's rotation. Activation hides the selector children, so makeSelection has to run
 * afterwards for the mark to show.
 */
#include "garage/PaintButton.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "garage/PaintPalette.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

constexpr float kTouchHold = 0.2f, kDragHold = 0.1f;

void HoldGarageCamera(float seconds) {
    // Taking the larger value keeps a short hold from cutting a longer one: with 0.2 left, a
    // drag's 0.1 changes nothing. Without a camera rig the call does nothing.
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableRotating = std::max(rig->DisableRotating, seconds);
}

// Walks all descendants depth first, a parent before its children, and goes on below a match. The
// starting transform itself is not tested.
template <class F>
void ForEachNamed(engine::Transform* t, const char* name, F&& f) {
    for (engine::Transform* child : t->children()) {
        if (child->gameObject()->name() == name) f(child->gameObject());
        ForEachNamed(child, name, f);
    }
}

UITextureDynamic* FindIcon(engine::Transform* root) {
    UITextureDynamic* found = nullptr;
    ForEachNamed(root, "Icon", [&found](engine::GameObject* go) {
        // An "Icon" object without the component leaves found null, so the next one of that name
        // is tried.
        if (!found) found = go->GetComponent<UITextureDynamic>();
    });
    return found;
}

} // namespace

PaintButton::PaintButton() {
    RegisterMessage("OnPress", &PaintButton::OnPress);
    RegisterMessage("OnClick", &PaintButton::OnClick);
    RegisterMessage("OnDrag", &PaintButton::OnDrag);
    RegisterMessage("OnSelectItem", &PaintButton::OnSelectItem);
}

void PaintButton::OnCreate() {
    // An icon assigned beforehand is kept; the search only fills a gap.
    if (!icon) icon = FindIcon(transform());
}

void PaintButton::OnActivated() { ShowSelectors(false); }

void PaintButton::OnLateFrame() {
    // Looking the name up each time lets a changed colorName or a reloaded palette show without
    // any notification.
    if (UITextureDynamic* picture = icon.get()) picture->SetTextureColor(PaintPalette::instance().GetColor(colorName));
}

void PaintButton::ShowSelectors(bool visible) {
    ForEachNamed(transform(), "selector", [visible](engine::GameObject* go) { go->SetActive(visible); });
}

// A different name hides the mark, so passing the same name to each button of a panel moves the
// mark to the right one.
void PaintButton::makeSelection(const std::string& name) { ShowSelectors(colorName == name); }

void PaintButton::OnPress(bool pressed) {
    // Release is ignored: the hold is not cancelled when the finger lifts.
    if (pressed) HoldGarageCamera(kTouchHold);
}

void PaintButton::OnClick() { HoldGarageCamera(kTouchHold); }

void PaintButton::OnDrag(engine::Vector2) { HoldGarageCamera(kDragHold); }

void PaintButton::OnSelectItem() { HoldGarageCamera(kTouchHold); }

void PaintButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    map.Remap(icon);
}
