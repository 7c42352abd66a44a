#pragma once
// One row of the chat message list: the sender's name, the line, and the row's action button
// for the mode the panel is in (mute here). A row without a line is hidden.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class UILabel;
}
class ChatMessage;
class ChatView;

class ChatIcon : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> nameLabel;
    engine::Ref<engine::UILabel> messageLabel;
    engine::Ref<engine::GameObject> muteButton;
    engine::Ref<engine::GameObject> reportButton;   // beside the mute button, in the same mode
    engine::Ref<ChatView> view;

    std::string senderId;
    std::string senderName;
    std::string message;
    bool shortShown = false;

    ChatIcon();
    ChatIcon(const ChatIcon&) = default;

    // Shows the line; own lines are in the view's out colour and offer no action. Short, a long
    // line shows its first characters (ShortText).
    void Show(const ChatMessage& line, bool own, bool showMute, engine::Color colour, bool shortText = false);
    void Hide();
    // The row's mute button: the view asks the panel to confirm.
    void OnMute();
    // The row's report button: the report dialog, whose OK reports the sender of the line shown then.
    void DoReport();
    void _DoReportOK();

    // "[rrggbb]" colour codes of a line, "[-]" ends included, cut out: a name shows as written.
    static std::string WithoutColourCodes(const std::string& text);
    // A short row's text: over 25 characters of Arabic or 50 of any other script, the first
    // that many characters and " ... "; characters are never split.
    static std::string ShortText(const std::string& text);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // The line the open report dialog is about: the row may scroll to another meanwhile.
    std::string reportedId_, reportedText_;
};
