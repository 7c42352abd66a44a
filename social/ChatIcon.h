#pragma once
// One row of the chat message list: the sender's name, the line, and the row's action buttons
// for the mode the panel is in (private message, mute and report, invite, challenge). Every
// action asks first through its dialog. A row without a line is hidden.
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

// Which action buttons the panel's mode offers on others' lines.
struct ChatRowModes {
    bool pm = false, mute = false, invite = false, challenge = false;
    bool shortText = false;   // the small chat: long lines cut, no invite or challenge
};

class ChatIcon : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> nameLabel;
    engine::Ref<engine::UILabel> messageLabel;
    engine::Ref<engine::GameObject> muteButton;
    engine::Ref<engine::GameObject> reportButton;   // beside the mute button, in the same mode
    engine::Ref<engine::GameObject> pmButton, inviteButton, challengeButton;
    engine::Ref<ChatView> view;

    std::string senderId;
    std::string senderName;
    std::string message;
    bool shortShown = false;

    ChatIcon();
    ChatIcon(const ChatIcon&) = default;

    // Shows the line; own lines are in the view's out colour and offer no action. Short, a long
    // line shows its first characters (ShortText).
    void Show(const ChatMessage& line, bool own, const ChatRowModes& modes, engine::Color colour);
    void Hide();
    // The row's mute button: the view asks the panel to confirm.
    void OnMute();
    // The row's report button: the report dialog, whose OK reports the sender of the line shown then.
    void DoReport();
    void _DoReportOK();
    // Private message: a blocked inbox friend only gets the blocked dialog; else the message
    // dialog, whose OK writes to the sender through the inbox (a friend request first when ticked).
    void DoPM();
    void OnOK(std::string text);
    void OnCancel();
    // Invite to the player's room, challenge to a match: each after its dialog.
    void DoInvite();
    void _DoInviteOK();
    void DoChallenge();
    void _DoChallengeOK();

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
    // Whom the open private-message, invite or challenge dialog addresses.
    std::string addressedId_, addressedName_;
};
