/*
 * Gives a dialog one way to read and write typed text, and reports edits to a receiver. The input
 * widget comes first and the label is the fallback, so Text and SetText use the same source.
 */
#include "ui/MessageInput.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "ui/Message.h"

MessageInput::MessageInput() { RegisterMessage("OnInputChanged", &MessageInput::OnInputChanged); }

void MessageInput::OnStart() { Input(); }

engine::UILabel* MessageInput::Label() {
    if (!label) label = GetComponent<engine::UILabel>();
    return label.get();
}

engine::UIInput* MessageInput::Input() {
    if (!input) input = GetComponent<engine::UIInput>();
    return input.get();
}

std::string MessageInput::Text() {
    if (auto* i = Input()) return i->text();
    auto* l = Label();
    return l ? l->text() : std::string();
}

void MessageInput::SetText(const std::string& text) {
    if (auto* i = Input()) i->SetText(text);
    else if (auto* l = Label()) l->SetText(text);
}

bool MessageInput::IsMasked() {
    auto* i = Input();
    auto* l = Label();
    // Either flag is enough, so a password mark on just the widget or just the label still keeps
    // the text out of the logs.
    return (i && i->isPassword) || (l && l->password());
}

void MessageInput::OnInputChanged(engine::UIInput* changed) {
    if (IsMasked()) Debug::Log("input changed");
    else Debug::Log("input changed to " + (changed ? changed->text() : Text()));
    if (Receiver && !Action.empty())
        Receiver->SendMessage(Action, engine::Value(this), engine::SendMessageOptions::DontRequireReceiver);
}

void MessageInput::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Owner);
    map.Remap(Receiver);
    map.Remap(label);
    map.Remap(input);
}
