/*
 * Turns pointer events, or activation of the object, into "Activate" and "DeActivate" messages and
 * carries out their effects. An event passes through Fire, which compares it with the configured
 * trigger, and Send, which messages the button's own object. Activate then switches the object
 * lists, forwards the message, tints the background and tells the rest of the group to deactivate.
 * Handlers of these messages may destroy objects, this button included, so the code holds Ref
 * values and tests them before going on.
 */
#include "ui/UIRadioButton.h"

#include "core/Debug.h"
#include "core/MessageArg.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"
#include "startup/CreateOnAwake.h"

namespace {

void SetAllActive(const UIRadioButton::Objects& objects, bool active) {
    // The copy also outlives the button if a handler destroys it in the middle of the loop. Each
    // entry is tested just before use, since an earlier call may have destroyed it.
    const UIRadioButton::Objects copy = objects;   // handlers may change the lists
    for (const auto& o : copy)
        if (o) o->SetActive(active);
}

void SendToAll(const UIRadioButton::Objects& objects, const std::string& message, engine::GameObject* argument) {
    const UIRadioButton::Objects copy = objects;
    for (const auto& o : copy)
        if (o) o->SendMessage(message, engine::Value(argument), engine::SendMessageOptions::DontRequireReceiver);
}

} // namespace

UIRadioButton::UIRadioButton() {
    RegisterMessage("OnClick", &UIRadioButton::OnClick);
    RegisterMessage("OnHover", &UIRadioButton::OnHover);
    RegisterMessage("OnPress", &UIRadioButton::OnPress);
    RegisterMessage("Activate", &UIRadioButton::Activate);
    RegisterMessage("DeActivate", &UIRadioButton::DeActivate);
}

void UIRadioButton::OnCreate() {
    // Objects that creators make must exist before the names are looked up.
    CreateOnAwake::RunAll();
    ResolveNames(onActivateEnable, onActivateEnable_N);
    ResolveNames(onActivateDisable, onActivateDisable_N);
    ResolveNames(onDeActivateEnable, onDeActivateEnable_N);
    ResolveNames(onDeActivateDisable, onDeActivateDisable_N);
    ResolveNames(forwardActivate, forwardActivate_N);
    ResolveNames(forwardDeActivate, forwardDeActivate_N);
    if (deactivateOnWake)
        gameObject()->SendMessage("DeActivate", engine::Value(gameObject()), engine::SendMessageOptions::DontRequireReceiver);
}

void UIRadioButton::OnActivated() {
    // A handler of "Activate" may destroy this component, so self is tested before the next member
    // is read. With both flags set, the button is activated first and then deactivated.
    const engine::Ref<UIRadioButton> self(this);
    if (activateOnEnable)
        gameObject()->SendMessage("Activate", engine::Value(this), engine::SendMessageOptions::DontRequireReceiver);
    if (self && deactivateOnEnable)
        gameObject()->SendMessage("DeActivate", engine::Value(this), engine::SendMessageOptions::DontRequireReceiver);
}

void UIRadioButton::ResolveNames(Objects& objects, const Names& names) const {
    // A list shorter than its names is rebuilt with empty slots, so each of its objects is then
    // looked up by name. Otherwise, filled slots are kept.
    if (objects.size() < names.size()) objects.assign(names.size(), nullptr);
    // Slots past the name list have no name to look up.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (objects[i]) continue;
        const std::string& name = names[i];
        engine::GameObject* found = engine::GameObject::Find(name);
        // The second lookup runs only when the first finds nothing. If both fail, the slot stays
        // empty, and the loops over the lists skip it.
        if (!found)
            if (engine::Transform* byPath = QVStandardExt::UTILES::Find(name)) found = byPath->gameObject();
        if (found) objects[i] = found;
        else Debug::LogError(QVStandardExt::UTILES::GetPath(gameObject()) + " not found [" + name + "]", this);
    }
}

void UIRadioButton::OnClick() { Fire(Trigger::OnClick); }

void UIRadioButton::OnHover(bool isOver) { Fire(isOver ? Trigger::OnMouseOver : Trigger::OnMouseOut); }

void UIRadioButton::OnPress(bool isPressed) {
    isHolded = isPressed;
    Fire(isPressed ? Trigger::OnPress : Trigger::OnRelease);
}

void UIRadioButton::OnFrame() {
    // With the OnHold trigger this sends on every frame until the release, not once per press.
    if (isHolded) Fire(Trigger::OnHold);
}

void UIRadioButton::Fire(Trigger kind) {
    // With the trigger set to None, pointer events send nothing, but the messages still work when
    // sent by other code.
    if (kind == trigger && trigger != Trigger::None) Send();
}

void UIRadioButton::Send() {
    if (!enabled() || !gameObject()->activeInHierarchy()) return;
    gameObject()->SendMessage("Activate", engine::Value(gameObject()), engine::SendMessageOptions::DontRequireReceiver);
}

void UIRadioButton::Activate(MessageArg) {
    const engine::Ref<UIRadioButton> self(this);
    SetAllActive(onActivateEnable, true);
    SetAllActive(onActivateDisable, false);
    SendToAll(forwardActivate, "Activate", gameObject());
    // Copied because a handler may destroy this button, and its name list with it, during the
    // loop.
    const Names byName = forwardActivateByName;
    for (const std::string& name : byName) {
        if (!self) return;
        if (engine::GameObject* target = engine::GameObject::Find(name))
            target->SendMessage("Activate", engine::Value(gameObject()), engine::SendMessageOptions::DontRequireReceiver);
    }
    if (!self) return;
    TintBackground(activeColor);
    // The whole group is gathered before any message goes out, because handlers may destroy
    // buttons. With groups 2, 2 and 3, activating the first button deactivates only the second.
    std::vector<engine::Ref<UIRadioButton>> others;
    for (UIRadioButton* other : engine::FindObjectsOfType<UIRadioButton>())
        if (other != this && other->enabled() && other->myGroup == myGroup) others.emplace_back(other);
    for (const auto& other : others)
        if (other && self)
            other->gameObject()->SendMessage("DeActivate", engine::Value(gameObject()),
                                             engine::SendMessageOptions::DontRequireReceiver);
    // Set last, so a "DeActivate" that reaches this button while it is notifying others does not
    // leave the flag false.
    if (self) isActive = true;
}

// Does not activate another button in exchange, so a whole group can be inactive.
void UIRadioButton::DeActivate(MessageArg) {
    const engine::Ref<UIRadioButton> self(this);
    SetAllActive(onDeActivateEnable, true);
    SetAllActive(onDeActivateDisable, false);
    SendToAll(forwardDeActivate, "DeActivate", gameObject());
    if (!self) return;
    TintBackground(orginalColor);
    isActive = false;
}

void UIRadioButton::TintBackground(engine::Color color) {
    engine::Transform* background = transform()->Find("Background");
    // The tint is optional: without that child, or without a sprite on it, nothing changes.
    if (!background) return;
    if (auto* sprite = background->gameObject()->GetComponent<engine::UISprite>()) sprite->SetColor(color);
}

void UIRadioButton::RemapReferences(const engine::ReferenceMap& map) {
    // The name lists hold text, so only the object lists need remapping.
    map.Remap(onActivateEnable);
    map.Remap(onActivateDisable);
    map.Remap(onDeActivateEnable);
    map.Remap(onDeActivateDisable);
    map.Remap(forwardActivate);
    map.Remap(forwardDeActivate);
}
