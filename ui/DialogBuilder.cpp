/*
 * Turns a catalogue row and the caller's arguments into a live dialog. Show closes earlier windows
 * as the row demands, creates the template, and passes its Message component through Fill and
 * WireButtons before FillSlots records the dialog in GuiManager. The rows hold plain indices into
 * the arguments and into the template's parts, so each lookup is range checked here.
 */
#include "ui/DialogBuilder.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageCaption.h"
#include "ui/MessageInput.h"

namespace {

// An index outside texts, such as the -1 used for no source, yields an empty string, so callers
// may pass fewer texts than a row uses.
std::string Text(const DialogArgs& args, int index) {
    return index >= 0 && index < static_cast<int>(args.texts.size()) ? args.texts[static_cast<std::size_t>(index)]
                                                                     : std::string();
}

// Gives null both for an index the template does not have and for an empty reference, so callers
// handle the two alike.
template <class T>
T* Part(const std::vector<engine::Ref<T>>& parts, int index) {
    return index >= 0 && index < static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(index)].get() : nullptr;
}

void MissingPart(const std::string& resource, const char* kind, int index) {
    Debug::LogError(resource + " has no " + kind + " " + std::to_string(index));
}

// A part the template lacks is logged and skipped, and the rest of the dialog is still filled.
void Fill(Message& message, const DialogRow& row, const DialogArgs& args, const std::string& resource) {
    for (const auto& fill : row.captions) {
        if (auto* caption = Part(message.Captions, fill.part)) caption->SetText(Text(args, fill.argument));
        else MissingPart(resource, "caption", fill.part);
    }
    for (const auto& fill : row.inputs) {
        if (auto* input = Part(message.Inputs, fill.part)) input->SetText(Text(args, fill.argument));
        else MissingPart(resource, "input", fill.part);
    }
    for (const auto& edit : row.edits) {
        if (auto* input = Part(message.Inputs, edit.input)) {
            input->Receiver = args.sender;
            input->Action = edit.action;
        } else {
            MissingPart(resource, "input", edit.input);
        }
    }
}

// Writes only the fields its send mode needs; the others keep what the template's button holds.
void Wire(MessageButton& button, const ButtonWire& wire, const DialogArgs& args, engine::GameObject* dialog) {
    switch (wire.send) {
    case ButtonSend::Message:
        button.Receiver = args.sender;
        button.Action = wire.action;
        break;
    case ButtonSend::MessageWithValue:
        button.Receiver = args.sender;
        button.Action = wire.action;
        button.customObject = engine::Value(wire.value);
        break;
    case ButtonSend::ToDialog:
        button.Receiver = dialog;
        button.Action = wire.action;
        break;
    case ButtonSend::ArgumentMessage:
        button.Receiver = args.sender;
        button.Action = Text(args, wire.source);
        break;
    case ButtonSend::ArgumentIfSet:
        // An empty text leaves the button exactly as the template made it, whereas ArgumentMessage
        // would write the empty Action.
        if (Text(args, wire.source).empty()) break;
        button.Receiver = args.sender;
        button.Action = Text(args, wire.source);
        break;
    case ButtonSend::SystemAction:
        // A SystemAction button runs a function of the caller, so it gets no receiver. An index
        // outside actions leaves the template's SystemAction in place.
        button.Receiver = nullptr;
        if (wire.source >= 0 && wire.source < static_cast<int>(args.actions.size()))
            button.SystemAction = args.actions[static_cast<std::size_t>(wire.source)];
        break;
    case ButtonSend::TemplateMessage:
        // The Action stored in the template stays in force; only its receiver is supplied.
        button.Receiver = args.sender;
        break;
    }
}

void WireButtons(Message& message, const DialogRow& row, const DialogArgs& args, engine::GameObject* dialog,
                 const std::string& resource) {
    for (const auto& wire : row.buttons) {
        auto* button = Part(message.Buttons, wire.button);
        if (!button) {
            if (!row.onlyExistingButtons) MissingPart(resource, "button", wire.button);
            continue;
        }
        Wire(*button, wire, args, dialog);
    }
    // Runs after the wiring and hides button 0 when the chosen text is empty; a negative index
    // turns the check off.
    if (row.hideConfirmUnless >= 0 && Text(args, row.hideConfirmUnless).empty()) {
        if (auto* confirm = Part(message.Buttons, 0)) confirm->gameObject()->SetActive(false);
    }
}

void FillSlots(const DialogRow& row, engine::GameObject* dialog) {
    // Indicators go to lastProgress alone, so showing one never replaces lastMsg.
    if (row.kind == DialogKind::Indicator) {
        GuiManager::lastProgress = dialog;
        return;
    }
    if (!row.notLastMsg) GuiManager::lastMsg = dialog;
    if (row.extraSlot == ExtraSlot::ProfileReloaded) GuiManager::profileReloaded = dialog;
    if (row.extraSlot == ExtraSlot::DailyReward) GuiManager::dailyReward = dialog;
}

} // namespace

std::string DialogBuilder::ResourceOf(const DialogRow& row, const DialogArgs& args) {
    // A row with a resource argument ignores its own resource: the text "Buy_wheels" gives
    // "Messages/Buy_wheels".
    return row.resourceArgument >= 0 ? "Messages/" + Text(args, row.resourceArgument) : row.resource;
}

engine::GameObject* DialogBuilder::Show(const std::string& method, const DialogArgs& args) {
    const DialogRow* row = FindDialogRow(method);
    if (!row) {
        Debug::LogError("No dialog for " + method);
        return nullptr;
    }
    return Show(*row, args);
}

engine::GameObject* DialogBuilder::Show(const DialogRow& row, const DialogArgs& args) {
    const bool modal = row.kind == DialogKind::Modal;
    // A new indicator always replaces the old one; keepsIndicator has a say only for modal
    // dialogs.
    if (!modal || !row.keepsIndicator) GuiManager::DestroyLastProgress();
    // An indicator leaves the open dialog alone.
    if (modal && !row.keepsDialog) GuiManager::DestroyLastMessage();

    const std::string resource = ResourceOf(row, args);
    engine::GameObject* dialog = GuiManager::createGui(resource);
    if (!dialog) return nullptr;
    // Tracks whether the dialog still exists after the calls below, so that a destroyed one is
    // neither stored in a slot nor returned.
    engine::Ref<engine::GameObject> alive(dialog);
    if (auto* message = dialog->GetComponent<Message>()) {
        Fill(*message, row, args, resource);
        WireButtons(*message, row, args, dialog, resource);
        if (row.lifeTime) message->TimeToDelete = args.timeToDelete;
    } else {
        // The dialog stays usable as the template made it, and is still recorded and returned.
        Debug::LogError(resource + " has no Message");
    }
    if (!alive) return nullptr;
    FillSlots(row, dialog);
    return dialog;
}
