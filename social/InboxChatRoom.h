#pragma once
// The inbox's private chat page: one conversation with one contact, newest lines at the
// bottom, what the player types sent through the inbox client (shown once the server echoes
// it), the conversation marked read, and the actions on the contact.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "social/IMRecords.h"

namespace engine {
class UILabel;
}
class LoadUserProfile;
class UIInputDynamic;
struct IMResponeFriend;

class InboxChatRoom : public engine::Behaviour {
public:
    InboxChatRoom();
    InboxChatRoom(const InboxChatRoom& o);

    engine::Ref<UIInputDynamic> userInput;
    engine::Ref<engine::GameObject> connectedLabel, notConnectedLabel;
    engine::Ref<engine::UILabel> chatNameLabel;
    engine::Ref<engine::GameObject> sendButton, addFriendButton, deleteFriendButton, muteFriendButton, blockFriendButton;
    engine::Ref<engine::GameObject> playWithMeButton, challengeButton;
    engine::Ref<engine::GameObject> pendingFriendRequest;
    engine::Ref<LoadUserProfile> profileButton;   // the partner's picture, lights and profile
    // The conversation's lines, top to bottom; the newest messages fill them from the bottom.
    std::vector<engine::Ref<engine::UILabel>> lines;
    std::string currentChatUserId;   // "" while no private chat is open
    bool update = false;
    bool statusUpdate = false;
    std::vector<IMMessage> allMsgs;
    float elapsed = 0.0f;
    float interval = 6.0f;
    bool online = false;

    // The open contact as the inbox client holds it now, else none.
    std::shared_ptr<IMResponeFriend> currentChatUser() const;

    void LoadChat(std::shared_ptr<IMResponeFriend> user, const std::vector<IMMessage>& iMsgs);
    void Refresh();
    void SetState(bool state);
    void UpdateStatus();
    // The play-with-me button: pressable when the contact's room can be joined from the garage.
    void UpdateRoomStatus();
    void SetRoomJoinButtonState(bool state);

    void DoSend();
    void DoAddFriend();
    void _DoAddFriendOK();
    void DoDeleteFriend();
    void _DoDeleteFriendOk();
    void DoMuteFriend();
    void DoBlockFriend();
    void _DoBlockFriendOK();
    void BlockConfirmed();
    // Joins the contact's room; challenges the contact to a new room.
    void DoPlay();
    void DoChallenge();
    void OnClose();

    void OnReceiveIMMessage(const std::vector<IMMessage>& iMsgs);
    void OnReceiveIMFriends(const std::vector<std::shared_ptr<IMResponeFriend>>& iMFriends);
    void OnReceiveIMFriendRoomStatus(const IMFriendRoomStatus& status);

    // The text a send takes: trimmed, line feeds as blanks, cut to maxChars characters (0: no cut).
    static std::string SendText(const std::string& typed, int maxChars);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ShowLines();
    engine::EventToken messages_, friends_, socketError_, roomStatus_;
    static bool RoomJoinable(const IMResponeFriend& user);
};
