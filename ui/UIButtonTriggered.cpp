/*
 * Turns pointer messages into one configured action. The handlers pass an event kind to Fire,
 * which lets through only the one equal to triggerCode; Send then checks that the button is
 * enabled and active, and SendStep does the work of the derived class. The message buttons share
 * SendNamed and differ in the argument they pass.
 */
#include "ui/UIButtonTriggered.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"

namespace {

// Parent before children; inactive ones too.
void SetHierarchyActive(engine::GameObject* root, bool active) {
    // SetActive can run handlers that destroy the object, so it is held by a Ref and tested before
    // its children are read.
    const engine::Ref<engine::GameObject> self(root);
    root->SetActive(active);
    if (!self) return;
    // The children are collected first, since activating one may change the list or destroy a
    // sibling.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::GameObject* c : root->Children()) children.emplace_back(c);
    for (const auto& c : children)
        if (c) SetHierarchyActive(c.get(), active);
}

} // namespace

UIButtonTriggered::UIButtonTriggered() {
    RegisterMessage("OnClick", &UIButtonTriggered::OnClick);
    RegisterMessage("OnHover", &UIButtonTriggered::OnHover);
    RegisterMessage("OnPress", &UIButtonTriggered::OnPress);
}

void UIButtonTriggered::OnClick() { Fire(kOnClick); }

void UIButtonTriggered::OnHover(bool isOver) { Fire(isOver ? kOnMouseOver : kOnMouseOut); }

void UIButtonTriggered::OnPress(bool isPressed) {
    // Updated before Fire, so handlers of the event already meet the new state; OnFrame repeats
    // kOnHold until the release arrives.
    isHolded_ = isPressed;
    Fire(isPressed ? kOnPress : kOnRelease);
}

void UIButtonTriggered::OnFrame() {
    if (isHolded_) Fire(kOnHold);
}

void UIButtonTriggered::Fire(int kind) {
    if (kind == triggerCode()) Send();
}

void UIButtonTriggered::Send() {
    if (!enabled() || !gameObject()->activeInHierarchy()) return;
    SendStep();
}

engine::GameObject* UIButtonTriggered::Target() {
    // Without a target the button acts on its own object, and remembers it.
    if (!target) target = gameObject();
    return target.get();
}

void UIButtonTriggered::SendNamed(const std::string& functionName, const engine::Value& arg) {
    // An empty name means there is nothing to send.
    if (functionName.empty()) return;
    engine::GameObject* t = Target();
    if (!includeChildren) {
        t->SendMessage(functionName, arg, engine::SendMessageOptions::DontRequireReceiver);
        return;
    }
    std::vector<engine::GameObject*> all;
    t->CollectHierarchy(all, false);
    // Refs replace the raw pointers because one receiver's handler may destroy or deactivate a
    // later one; each is tested just before its turn.
    std::vector<engine::Ref<engine::GameObject>> receivers(all.begin(), all.end());
    for (const auto& g : receivers)
        if (g && g->activeInHierarchy())
            g->SendMessage(functionName, arg, engine::SendMessageOptions::DontRequireReceiver);
}

void UIButtonTriggered::RemapReferences(const engine::ReferenceMap& map) { map.Remap(target); }

void UIButtonActivate::SendStep() {
    if (!includeChildren) return;
    // Works on a copy, as SetActive may lead to changes in objects.
    const auto all = objects;
    for (const auto& o : all)
        if (o) o->SetActive(activate);
}

void UIButtonActivate::RemapReferences(const engine::ReferenceMap& map) {
    // The base call remaps target; without it a derived button would leave that reference
    // untouched.
    UIButtonTriggered::RemapReferences(map);
    map.Remap(objects);
}

void UIButtonEnable::SendStep() {
    engine::GameObject* t = Target();
    // With includeChildren each descendant's own flag is set too, not just the flag of the target.
    if (includeChildren) SetHierarchyActive(t, enable);
    else t->SetActive(enable);
}

// The argument is the button's own object, so receivers can tell who sent the message.
void UIButtonEnableUICamera::SendStep() { SendNamed(functionName, engine::Value(gameObject())); }

void UIButtonMessageComponent::SendStep() { SendNamed(functionName, engine::Value(parameter.get())); }

void UIButtonMessageComponent::RemapReferences(const engine::ReferenceMap& map) {
    UIButtonTriggered::RemapReferences(map);
    map.Remap(parameter);
}

void UIButtonMessageObject::SendStep() { SendNamed(functionName, engine::Value(parameter.get())); }

void UIButtonMessageObject::RemapReferences(const engine::ReferenceMap& map) {
    UIButtonTriggered::RemapReferences(map);
    map.Remap(parameter);
}

void UIButtonMessageParam::SendStep() { SendNamed(functionName, engine::Value(parameter)); }

engine::UIBoxCollider* UIButtonMessageParam::collider() {
    // Searched once; a null result is remembered as well.
    if (!colliderLooked_) {
        colliderLooked_ = true;
        collider_ = GetComponent<engine::UIBoxCollider>();
    }
    return collider_.get();
}

void UIButtonMessageParam::RemapReferences(const engine::ReferenceMap& map) {
    UIButtonTriggered::RemapReferences(map);
    map.Remap(collider_);
}
