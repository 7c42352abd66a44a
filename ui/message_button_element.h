#pragma once
// An older dialog element: a text slot, button or input that sends its command to a sender
// and closes the one-button dialog.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class message_button_element : public engine::Behaviour {
public:
    enum class ElementType { Message = 0, Button1 = 1, Button2 = 2, Extra = 3, Icon = 4, InputField = 5 };

    message_button_element();
    message_button_element(const message_button_element&) = default;

    ElementType type = ElementType::Message;
    std::string text;
    std::string command;
    engine::Ref<engine::GameObject> sender;

    const std::string& Text() const { return text; }
    void SetText(const std::string& value);
    void OnPress(bool isPressed);

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
