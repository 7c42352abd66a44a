/*
 * Forwards a click as a message named functionName carrying parameter; without a target the
 * button's own object receives it, and an empty functionName sends nothing.
 */
#include "race_view/ButtonMessageParam.h"

#include "engine/GameObject.h"

ButtonMessageParam::ButtonMessageParam() { RegisterMessage("OnClick", &ButtonMessageParam::OnClick); }

void ButtonMessageParam::OnClick() {
    engine::GameObject* receiver = target ? target.get() : gameObject();
    if (!receiver || functionName.empty()) return;
    receiver->SendMessage(functionName, engine::Value(parameter));
}

void ButtonMessageParam::RemapReferences(const engine::ReferenceMap& map) { map.Remap(target); }
