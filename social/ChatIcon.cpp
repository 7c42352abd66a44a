/*
 * Drives one row of the chat list: it shows a message and turns the row's buttons into mute,
 * report, private message, invite and challenge actions. Show fills the row and Hide empties it,
 * so the row's sender and message can change while a dialog is open. Actions that open a dialog
 * therefore copy their target first, and the dialog's answer works on the copy. Private messages,
 * invites and challenges share one addressee, while reports keep their own.
 */
#include "social/ChatIcon.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/ui/UILabel.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/ChatView.h"
#include "social/IMResponeFriend.h"
#include "social/InboxManager.h"
#include "ui/GuiManager.h"
#include "ui/TypedText.h"

ChatIcon::ChatIcon() {
    RegisterMessage("OnMute", &ChatIcon::OnMute);
    RegisterMessage("DoReport", &ChatIcon::DoReport);
    RegisterMessage("_DoReportOK", &ChatIcon::_DoReportOK);
    RegisterMessage("DoPM", &ChatIcon::DoPM);
    RegisterMessage("OnOK", &ChatIcon::OnOK);
    RegisterMessage("OnCancel", &ChatIcon::OnCancel);
    RegisterMessage("DoInvite", &ChatIcon::DoInvite);
    RegisterMessage("_DoInviteOK", &ChatIcon::_DoInviteOK);
    RegisterMessage("DoChallenge", &ChatIcon::DoChallenge);
    RegisterMessage("_DoChallengeOK", &ChatIcon::_DoChallengeOK);
}

namespace chat_icon {

// Leaves a button alone when it is missing or already in the wanted state, which spares needless
// switching as rows are shown again.
void Shown(engine::GameObject* button, bool on) {
    if (button && button->activeSelf() != on) button->SetActive(on);
}

} // namespace chat_icon

// Drops six-digit hex codes and the closing "[-]" and keeps other brackets. "[ff0000]Max[-]"
// becomes "Max", while "[abc]Max" stays whole because its code has only three characters.
std::string ChatIcon::WithoutColourCodes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            const std::size_t end = text.find(']', i);
            // An unclosed bracket and an empty "[]" both give length 0, so neither counts as a
            // code and the bracket is copied as text.
            const std::size_t len = end == std::string::npos ? 0 : end - i - 1;
            const std::string code = len ? text.substr(i + 1, len) : "";
            const bool hex = len == 6 && code.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            if (hex || code == "-") {
                // Moves to the closing bracket; the loop's own step then passes it.
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string ChatIcon::ShortText(const std::string& text) {
    const std::size_t most = QVStandardExt::UTILES::IsArabic(text) ? 25 : 50;
    // The limit counts characters but the sizes are in bytes. The comparison only asks whether
    // something was cut, so a text within the limit gets no dots.
    const std::string first = TypedText::FirstCharacters(text, most);
    return first.size() < text.size() ? first + " ... " : text;
}

// Fills the row from a message that may lack fields: a missing name falls back to the sender's id,
// a missing id or text to empty. Buttons are set anew each time, because the modes can change
// while the line stays the same.
void ChatIcon::Show(const ChatMessage& line, bool own, const ChatRowModes& modes, engine::Color colour) {
    const bool shortText = modes.shortText;
    static const std::string none;
    const std::string& id = line.SenderId ? *line.SenderId : none;
    const std::string& name = line.SenderName ? *line.SenderName : id;
    const std::string& text = line.Message ? *line.Message : none;
    // The same line as before: nothing to lay out again.
    const bool same = senderId == id && senderName == name && message == text && shortShown == shortText;
    // The short or full form is part of the comparison, so switching it redraws an unchanged
    // message.
    if (!same) {
        senderId = id;
        senderName = name;
        message = text;
        shortShown = shortText;
        if (nameLabel) nameLabel->SetText(WithoutColourCodes(senderName) + ":");
        // A line's own colour codes stay; the row's colour is what is left.
        if (messageLabel && shortText) messageLabel->SetText(ShortText(message));
        else if (messageLabel) messageLabel->SetText(message);   // no copy of a long line
    }
    // Outside the check above, since the colour can change for the same line.
    if (nameLabel) nameLabel->SetColor(colour);
    if (messageLabel) messageLabel->SetColor(colour);
    // Invitations and challenges in the list offer no invite or challenge of their own.
    const bool plain = line.Type == static_cast<int>(ChatMessageType::Chat);
    // The player's own lines offer no actions. For another player's plain chat line, invite and
    // challenge also need the full text form, while mute, report and private message do not.
    chat_icon::Shown(muteButton.get(), modes.mute && !own);
    chat_icon::Shown(reportButton.get(), modes.mute && !own);
    chat_icon::Shown(pmButton.get(), modes.pm && !own);
    chat_icon::Shown(inviteButton.get(), modes.invite && !own && plain && !shortText);
    chat_icon::Shown(challengeButton.get(), modes.challenge && !own && plain && !shortText);
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

// Clearing the sender makes the action methods do nothing on an empty row, and makes the next real
// line count as new.
void ChatIcon::Hide() {
    senderId.clear();
    senderName.clear();
    message.clear();
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void ChatIcon::OnMute() {
    if (view && !senderId.empty()) view->AskMute(senderId, senderName);
}

void ChatIcon::DoReport() {
    if (senderId.empty()) return;
    // Copied now because the row may show another line by the time the player confirms; the report
    // must name the message that was pressed.
    reportedId_ = senderId;
    reportedText_ = message;
    GuiManager::ShowReportMessage(gameObject());
}

void ChatIcon::_DoReportOK() {
    // Without a chat manager the copy is kept, so a later confirmation can still send it.
    if (reportedId_.empty() || !ChatManager::Instance) return;
    ChatManager::Instance->DoReport(reportedId_, reportedText_);
    reportedId_.clear();
    reportedText_.clear();
}

void ChatIcon::DoPM() {
    if (senderId.empty()) return;
    // The inbox knows the player by the user id, the chat by that id with the game's suffix.
    const std::string inboxId = chatpayload::InboxIdOf(senderId);
    InboxManager* inbox = InboxManager::instance();
    const InboxManager::Friend known = inbox ? inbox->GetFriendById(inboxId) : nullptr;
    // A blocked player gets a notice instead of the dialog, and the addressee is left as it was.
    if (known && known->isBlocked()) {
        GuiManager::ShowUserIsBlockedMessage(gameObject(), senderName);
        return;
    }
    addressedId_ = inboxId;
    addressedName_ = senderName;
    // A player the inbox does not know may be offered a friend request.
    GuiManager::ShowPrivateMessage(gameObject(), "", senderName, known ? known->canSendFriendRequest() : true);
}

void ChatIcon::OnOK(std::string text) {
    InboxManager* inbox = InboxManager::instance();
    if (!addressedId_.empty() && inbox) {
        // The preference is stored as text, and only exactly "true" adds the friend before the
        // message goes out.
        if (PlayerPrefsWrapper::GetString("add_friend_check", "false") == "true") inbox->AddFriend(addressedId_);
        inbox->SendIMessage(addressedId_, addressedName_, text);
    } else if (!addressedId_.empty()) {
        Debug::LogWarning("chat: no private message sent; the inbox is not running");
    }
    // Clears the addressee and closes the dialog, so it must follow the sending that uses them. It
    // runs even when nothing was sent.
    OnCancel();
}

void ChatIcon::OnCancel() {
    addressedId_.clear();
    addressedName_.clear();
    GuiManager::ClearGui("Messages/PrivateMessage");
}

void ChatIcon::DoInvite() {
    if (senderId.empty()) return;
    // The chat id is kept as it is here, unlike DoPM, which converts it for the inbox.
    addressedId_ = senderId;
    addressedName_ = senderName;
    GuiManager::ShowInviteMessage(gameObject(), senderName);
}

void ChatIcon::_DoInviteOK() {
    // Without a chat manager the invite is dropped, and the addressee is cleared either way so a
    // second confirmation sends nothing.
    if (!addressedId_.empty() && ChatManager::Instance) ChatManager::Instance->DoInvite(addressedId_, addressedName_);
    addressedId_.clear();
    addressedName_.clear();
}

void ChatIcon::DoChallenge() {
    if (senderId.empty()) return;
    addressedId_ = senderId;
    addressedName_ = senderName;
    GuiManager::ShowChallengeMessage(gameObject(), senderName);
}

// Works like the invite's answer: it uses the copied addressee once, then clears it.
void ChatIcon::_DoChallengeOK() {
    if (!addressedId_.empty() && ChatManager::Instance) ChatManager::Instance->DoChallenge(addressedId_, addressedName_);
    addressedId_.clear();
    addressedName_.clear();
}

void ChatIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(pmButton);
    map.Remap(inviteButton);
    map.Remap(challengeButton);
    map.Remap(nameLabel);
    map.Remap(reportButton);
    map.Remap(messageLabel);
    map.Remap(muteButton);
    map.Remap(view);
}
