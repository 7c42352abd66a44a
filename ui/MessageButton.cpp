/*
 * Turns a press or a click into the dialog's answer. The trigger setting decides which of the two
 * events counts; Fire then saves the "don't ask again" value if that component is present, and
 * either messages the receiver or runs the system action. CloseOwner comes last, because the
 * message and its log line still read the owner's inputs.
 */
#include "ui/MessageButton.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "ui/DontAskAgain.h"
#include "ui/Message.h"
#include "ui/MessageInput.h"

namespace {

std::string ObjectText(const engine::GameObject* object) { return object->name() + " (GameObject)"; }

// Formats a value for the log only. A type not listed here shows as its type name.
std::string ValueText(const engine::Value& value) {
    if (auto* s = value.As<std::string>()) return *s;
    if (auto* i = value.As<int>()) return engine::NumberText::Format(*i);
    if (auto* f = value.As<float>()) return engine::NumberText::Format(*f);
    if (auto* b = value.As<bool>()) return *b ? "True" : "False";
    if (auto* g = value.As<engine::GameObject*>()) return *g ? ObjectText(*g) : "null";
    return value.type().name();
}

} // namespace

MessageButton::MessageButton() {
    RegisterMessage("OnPress", &MessageButton::OnPress);
    RegisterMessage("OnClick", &MessageButton::OnClick);
}

void MessageButton::OnPress(bool isPressed) {
    if (trigger != Trigger::OnPress) return;
    // The receiver or the action may destroy this button, so self is checked before any member is
    // used again.
    engine::Ref<MessageButton> self(this);
    // Only the press fires, but a release also goes on to close the dialog.
    if (isPressed) Fire(true);
    if (self) CloseOwner();
}

void MessageButton::OnClick() {
    if (trigger != Trigger::OnClick) return;
    engine::Ref<MessageButton> self(this);
    // With false, the system action is not run for click-triggered buttons.
    Fire(false);
    if (self) CloseOwner();
}

void MessageButton::Fire(bool runSystemAction) {
    if (auto* save = GetComponent<SaveDontAskAgainValue>()) save->Save();
    // A receiver takes precedence: SystemAction is ignored while one is set, even if Action is
    // empty.
    if (Receiver) {
        SendToReceiver();
    } else if (runSystemAction && SystemAction) {
        auto action = SystemAction;     // the action may close the dialog
        action();
    }
}

void MessageButton::SendToReceiver() {
    // A receiver without a message name only closes the dialog.
    if (Action.empty()) return;
    const std::string calling = "Calling " + Action + " of Object " + ObjectText(Receiver.get());
    MessageInput* first = (Owner && !Owner->Inputs.empty()) ? Owner->Inputs.front().get() : nullptr;
    // Having an input at all rules out customObject. If the first slot is null, an empty string is
    // sent.
    if (Owner && !Owner->Inputs.empty()) {
        const std::string text = first ? first->Text() : std::string();
        // A masked input's text is left out of the log but still sent.
        if (first && first->IsMasked()) Debug::Log(calling);
        else Debug::Log(calling + " with parameter  " + text);
        Receiver->SendMessage(Action, engine::Value(text));
    } else if (!customObject.empty()) {
        Debug::Log(calling + " with customObject " + ValueText(customObject));
        Receiver->SendMessage(Action, customObject);
    } else {
        Debug::Log(calling);
        Receiver->SendMessage(Action);
    }
}

void MessageButton::CloseOwner() {
    if (Owner && Owner->gameObject()) engine::Destroy(Owner->gameObject());
}

void MessageButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Owner);
    map.Remap(Receiver);
}
