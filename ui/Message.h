#pragma once
// The root of every dialog template: its captions, buttons, inputs and pictures by index,
// and an optional life time after which the dialog destroys itself.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class MessageButton;
class MessageCaption;
class MessageIcon;
class MessageInput;

class Message : public engine::Behaviour {
public:
    Message();
    Message(const Message&) = default;

    std::vector<engine::Ref<MessageCaption>> Captions;
    std::vector<engine::Ref<MessageButton>> Buttons;
    std::vector<engine::Ref<MessageInput>> Inputs;
    std::vector<engine::Ref<MessageIcon>> Icons;
    float TimeToDelete = -1.0f;     // seconds; -1: never

    void OnButtonClicked(int index);
    void OnInputChanged(int index);

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
