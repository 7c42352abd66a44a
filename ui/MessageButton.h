#pragma once
// A dialog button: sends its message to its receiver (with the dialog's first input text or
// a fixed argument), or runs its system action, then closes the dialog.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Value.h"
#include "race_view/hud/ButtonMessageParam.h"

class Message;

class MessageButton : public engine::Behaviour {
public:
    using Trigger = ButtonMessageParam::Trigger;

    MessageButton();
    MessageButton(const MessageButton&) = default;

    engine::Ref<Message> Owner;
    engine::Ref<engine::GameObject> Receiver;
    std::string Action;
    engine::Value customObject;                 // sent when the dialog has no input
    std::function<void()> SystemAction;         // run when there is no receiver
    Trigger trigger = Trigger::OnPress;

    void OnPress(bool isPressed);
    void OnClick();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Fire(bool runSystemAction);
    void SendToReceiver();
    void CloseOwner();
};
