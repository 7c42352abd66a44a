/*
 * Sends the element's command to its sender when an OK or cancel button is pressed; a release, an
 * empty command or a missing sender sends nothing.
 */
#include "ui/ok_cancel_message_element.h"

#include "engine/GameObject.h"

ok_cancel_message_element::ok_cancel_message_element() {
    RegisterMessage("OnPress", &ok_cancel_message_element::OnPress);
}

void ok_cancel_message_element::OnPress(bool isPressed) {
    if (!isPressed || txt.empty() || !sender) return;
    if (type == ElementType::OkButton || type == ElementType::CancelButton) sender->SendMessage(txt);
}

void ok_cancel_message_element::RemapReferences(const engine::ReferenceMap& map) { map.Remap(sender); }
