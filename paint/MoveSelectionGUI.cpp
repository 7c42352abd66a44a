/*
 * Moves one shared frame under the chosen object and plays a sound when the choice changes. The
 * frame is hidden at start and on deactivation.
 */
#include "paint/MoveSelectionGUI.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/UITools.h"

void MoveSelectionGUI::Select(engine::GameObject* obj) {
    engine::GameObject* frame = selectionUI.get();
    if (frame && obj) {
        // Switching off first makes an already visible frame go through activation again.
        frame->SetActive(false);
        frame->SetActive(true);
        engine::Transform* t = frame->transform();
        // The local pose is read before the parent changes and written back after, so the frame
        // keeps the same offset on its new parent.
        const engine::Vector3 position = t->localPosition();
        const engine::Quaternion rotation = t->localRotation();
        const engine::Vector3 scale = t->localScale();
        t->SetParent(obj->transform(), false);
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
        t->SetLocalScale(scale);
    }
    // Choosing the same object again stays silent.
    if (obj != oldSelected.get() && selectionSound) engine::UITools::PlaySound(selectionSound, volume, pitch);
    oldSelected = obj;
}

void MoveSelectionGUI::HideFrame() {
    if (selectionUI) selectionUI->SetActive(false);
}

void MoveSelectionGUI::OnStart() { HideFrame(); }

void MoveSelectionGUI::OnDeactivated() { HideFrame(); }

void MoveSelectionGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(selectionUI);
    map.Remap(oldSelected);
}
