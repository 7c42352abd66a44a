/*
 * Turns a button's click, hover and press events into one configured message. The handlers
 * translate their event into a trigger kind, Fire lets only the chosen kind through, and Send
 * delivers the message. Holding has no event of its own: OnPress keeps a flag that OnFrame reads.
 */
#include "race_view/hud/ButtonMessageParam.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"

ButtonMessageParam::ButtonMessageParam() {
    RegisterMessage("OnClick", &ButtonMessageParam::OnClick);
    RegisterMessage("OnHover", &ButtonMessageParam::OnHover);
    RegisterMessage("OnPress", &ButtonMessageParam::OnPress);
}

void ButtonMessageParam::OnClick() { Fire(Trigger::OnClick); }

void ButtonMessageParam::OnHover(bool isOver) { Fire(isOver ? Trigger::OnMouseOver : Trigger::OnMouseOut); }

void ButtonMessageParam::OnPress(bool isPressed) {
    isHolded = isPressed;
    Fire(isPressed ? Trigger::OnPress : Trigger::OnRelease);
}

void ButtonMessageParam::OnFrame() {
    // With OnHold chosen the message goes out on every frame between press and release, not once
    // per press.
    if (isHolded) Fire(Trigger::OnHold);
}

void ButtonMessageParam::Fire(Trigger kind) {
    if (kind == trigger) Send();
}

namespace {
// Sends to the object itself first, then depth first to its children. An inactive child cuts off
// its whole branch.
void SendBelow(engine::GameObject* object, const std::string& name, const engine::Value& arg) {
    object->SendMessage(name, arg, engine::SendMessageOptions::DontRequireReceiver);
    engine::Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        if (child->activeInHierarchy()) SendBelow(child, name, arg);
    }
}
} // namespace

void ButtonMessageParam::Send() {
    // Checked here rather than in Fire, so direct callers of Send are held to the same conditions.
    if (!enabled() || !gameObject()->activeInHierarchy() || functionName.empty()) return;
    engine::GameObject* receiver = target ? target.get() : gameObject();
    const engine::Value arg(parameter);
    if (includeChildren) SendBelow(receiver, functionName, arg);
    else receiver->SendMessage(functionName, arg, engine::SendMessageOptions::DontRequireReceiver);
}

void ButtonMessageParam::RemapReferences(const engine::ReferenceMap& map) { map.Remap(target); }
