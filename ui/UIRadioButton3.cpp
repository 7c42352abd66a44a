/*
 * Keeps a shared table of buttons by group object, so that a click can select one button and
 * deselect the rest. OnCreate adds a button to the table and OnDestroyed takes it out. OnClick
 * first sends the configured message to the group, then updates the icons of all its registered
 * buttons.
 */
#include "ui/UIRadioButton3.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "ui/UITextureDynamic.h"

std::map<std::uint64_t, UIRadioButton3::GroupEntry> UIRadioButton3::groups;

UIRadioButton3::UIRadioButton3() { RegisterMessage("OnClick", &UIRadioButton3::OnClick); }

void UIRadioButton3::DropDead() {
    for (auto it = groups.begin(); it != groups.end();) {
        auto& buttons = it->second.buttons;
        // Null entries are removed first, so a group whose buttons are all gone counts as empty
        // and is erased.
        buttons.erase(std::remove(buttons.begin(), buttons.end(), nullptr), buttons.end());
        if (!it->second.group || buttons.empty()) it = groups.erase(it);
        else ++it;
    }
}

void UIRadioButton3::OnCreate() {
    DropDead();
    // A button without a group is not registered, so GroupOf does not return it.
    if (!Group) return;
    groupId_ = Group->GetInstanceID();
    GroupEntry& entry = groups[groupId_];
    entry.group = Group;
    entry.buttons.emplace_back(this);
}

void UIRadioButton3::OnDestroyed() {
    auto it = groups.find(groupId_);
    if (it != groups.end()) {
        auto& buttons = it->second.buttons;
        // Removes this button explicitly, because its own reference may not read as null yet.
        buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                     [this](const engine::Ref<UIRadioButton3>& b) { return !b || b.get() == this; }),
                      buttons.end());
    }
    DropDead();
}

std::vector<UIRadioButton3*> UIRadioButton3::GroupOf(const engine::GameObject* group) {
    DropDead();
    std::vector<UIRadioButton3*> out;
    if (!group) return out;
    auto it = groups.find(group->GetInstanceID());
    if (it == groups.end()) return out;
    // DropDead has just run, so no pointer is null. The pointers hold only as long as the buttons
    // live.
    for (const auto& b : it->second.buttons) out.push_back(b.get());
    return out;
}

engine::UIBoxCollider* UIRadioButton3::collider() {
    if (!colliderLooked_) {
        colliderLooked_ = true;
        collider_ = GetComponent<engine::UIBoxCollider>();
    }
    return collider_.get();
}

void UIRadioButton3::OnClick() {
    const engine::Ref<UIRadioButton3> self(this);
    if (Group && !function.empty())
        Group->SendMessage(function, engine::Value(this), engine::SendMessageOptions::RequireReceiver);
    // The message handler may have destroyed this button, so self is tested first.
    if (self) Select(this);
}

void UIRadioButton3::Select(UIRadioButton3* button) {
    // Exactly the matching button is switched on; passing null switches the whole group off.
    for (UIRadioButton3* b : GroupOf(Group.get())) b->Select(b == button);
}

void UIRadioButton3::Select(bool state) {
    if (icon_active) icon_active->SetEnabled(state);
    if (icon_inactive) icon_inactive->SetEnabled(!state);
}

void UIRadioButton3::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(label);
    map.Remap(icon_active);
    map.Remap(icon_inactive);
    map.Remap(Group);
    map.Remap(collider_);
}
