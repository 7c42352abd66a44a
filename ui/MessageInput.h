#pragma once
// A text input of a dialog: its text, and a message to a receiver on every edit.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIInput;
class UILabel;
}
class Message;

class MessageInput : public engine::Behaviour {
public:
    MessageInput();
    MessageInput(const MessageInput&) = default;

    engine::Ref<Message> Owner;
    engine::Ref<engine::GameObject> Receiver;
    std::string Action;                         // sent on every edit
    engine::Ref<engine::UILabel> label;         // found on the same object when none
    engine::Ref<engine::UIInput> input;         // found on the same object when it starts

    // The typed text (the input widget's; the label's when there is no widget).
    std::string Text();
    void SetText(const std::string& text);
    // A password field: its text is never logged.
    bool IsMasked();

    void OnInputChanged(engine::UIInput* changed);

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::UILabel* Label();
    engine::UIInput* Input();
};
