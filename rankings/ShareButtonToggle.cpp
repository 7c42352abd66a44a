/*
 * Finds the panel by name at start, then flips it on each click, going by the panel's own active
 * state instead of a stored flag. The pictures are set from that same state, so a panel hidden by
 * other code is noticed at the next click.
 */
#include "rankings/ShareButtonToggle.h"

#include "engine/GameObject.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/UIWidget.h"

namespace {

engine::UIWidget* ChildPicture(engine::GameObject* button, const char* name) {
    auto* t = button->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<engine::UIWidget>() : nullptr;
}

void SetOn(engine::UIWidget* widget, bool on) {
    if (widget) widget->SetEnabled(on);
}

} // namespace

ShareButtonToggle::ShareButtonToggle() { RegisterMessage("OnClick", &ShareButtonToggle::OnClick); }

void ShareButtonToggle::OnStart() {
    toggleTarget = engine::GameObject::Find("TellAFriend");
    if (toggleTarget) toggleTarget->SetActive(false);
    icon = ChildPicture(gameObject(), "icon");
    icon_d = ChildPicture(gameObject(), "icon_d");
}

void ShareButtonToggle::OnClick() {
    if (!toggleTarget) return;
    // Read once before anything changes: if the panel is open, icon goes on, icon_d goes off and
    // the panel hides.
    const bool open = toggleTarget->activeInHierarchy();
    SetOn(icon, open);
    SetOn(icon_d, !open);
    toggleTarget->SetActive(!open);
}

void ShareButtonToggle::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(toggleTarget);
    map.Remap(icon);
    map.Remap(icon_d);
}
