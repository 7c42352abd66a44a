#pragma once
// An older dialog element: an OK or cancel button that sends its command to a sender.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ok_cancel_message_element : public engine::Behaviour {
public:
    enum class ElementType { Message = 0, OkButton = 1, CancelButton = 2 };

    ok_cancel_message_element();
    ok_cancel_message_element(const ok_cancel_message_element&) = default;

    ElementType type = ElementType::Message;
    std::string txt;     // the command

    engine::GameObject* Sender() const { return sender.get(); }
    void SetSender(engine::GameObject* value) { sender = value; }
    void OnPress(bool isPressed);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::GameObject> sender;
};
