#include "social/ChatIcon.h"

#include "engine/GameObject.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/ui/UILabel.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "social/ChatView.h"
#include "ui/GuiManager.h"
#include "ui/TypedText.h"

ChatIcon::ChatIcon() {
    RegisterMessage("OnMute", &ChatIcon::OnMute);
    RegisterMessage("DoReport", &ChatIcon::DoReport);
    RegisterMessage("_DoReportOK", &ChatIcon::_DoReportOK);
}

std::string ChatIcon::WithoutColourCodes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            const std::size_t end = text.find(']', i);
            const std::size_t len = end == std::string::npos ? 0 : end - i - 1;
            const std::string code = len ? text.substr(i + 1, len) : "";
            const bool hex = len == 6 && code.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            if (hex || code == "-") {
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
    const std::string first = TypedText::FirstCharacters(text, most);
    return first.size() < text.size() ? first + " ... " : text;
}

void ChatIcon::Show(const ChatMessage& line, bool own, bool showMute, engine::Color colour, bool shortText) {
    static const std::string none;
    const std::string& id = line.SenderId ? *line.SenderId : none;
    const std::string& name = line.SenderName ? *line.SenderName : id;
    const std::string& text = line.Message ? *line.Message : none;
    // The same line as before: nothing to lay out again.
    const bool same = senderId == id && senderName == name && message == text && shortShown == shortText;
    if (!same) {
        senderId = id;
        senderName = name;
        message = text;
        shortShown = shortText;
        if (nameLabel) nameLabel->SetText(WithoutColourCodes(senderName) + ":");
        // A line's own colour codes stay; the row's colour is what is left.
        if (messageLabel) messageLabel->SetText(shortText ? ShortText(message) : message);
    }
    if (nameLabel) nameLabel->SetColor(colour);
    if (messageLabel) messageLabel->SetColor(colour);
    if (muteButton && muteButton->activeSelf() != (showMute && !own)) muteButton->SetActive(showMute && !own);
    if (reportButton && reportButton->activeSelf() != (showMute && !own)) reportButton->SetActive(showMute && !own);
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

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
    reportedId_ = senderId;
    reportedText_ = message;
    GuiManager::ShowReportMessage(gameObject());
}

void ChatIcon::_DoReportOK() {
    if (reportedId_.empty() || !ChatManager::Instance) return;
    ChatManager::Instance->DoReport(reportedId_, reportedText_);
    reportedId_.clear();
    reportedText_.clear();
}

void ChatIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(nameLabel);
    map.Remap(reportButton);
    map.Remap(messageLabel);
    map.Remap(muteButton);
    map.Remap(view);
}
