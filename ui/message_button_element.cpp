/*
 * Binds "OnPress" to a handler that sends the stored command and then closes the dialog; SetText
 * keeps the text for sending and also shows it on a child label.
 */
#include "ui/message_button_element.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"

message_button_element::message_button_element() { RegisterMessage("OnPress", &message_button_element::OnPress); }

void message_button_element::OnActivated() { Debug::Log("Enabled"); }

void message_button_element::SetText(const std::string& value) {
    text = value;
    if (auto* label = GetComponentInChildren<UILabelDynamic>(true)) label->SetTextKey(value);
}

void message_button_element::OnPress(bool isPressed) {
    if (isPressed && !command.empty() && sender) {
        if (type == ElementType::Button1 || type == ElementType::Button2) sender->SendMessage(command);
        else if (type == ElementType::InputField) sender->SendMessage(command, engine::Value(text));
    }
    // Outside the condition, so a release, or an element with no command or sender, closes the
    // dialog too.
    GuiManager::DestroyOkMessage();
}

void message_button_element::RemapReferences(const engine::ReferenceMap& map) { map.Remap(sender); }
