#pragma once
// The chat panel's controller: the channel tabs, the line being typed and its send, the
// connection indicator and the row mode (mute or not). Fills its ChatView from the chat
// manager's cache and appends each new batch of the channel shown.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "platform/ChatServiceClient.h"
#include "social/ChatManager.h"

class ChatView;
class UIInputDynamic;

class ChatRoom : public engine::Behaviour {
public:
    enum class RoomType { Global = 0, Club = 1, Local = 2, Game = 3 };

    static engine::Ref<ChatRoom> Instance;   // the panel created last
    static inline RoomType lastSelectedRoom = RoomType::Global;
    static inline const std::string kTemporaryRoom = "InGameTemporaryRoom";

    RoomType roomType = RoomType::Global;
    engine::Ref<UIInputDynamic> userInput;
    engine::Ref<ChatView> chatView;
    std::string selectedChannelName;
    // The title's translation key and whether the chat can be used; the panel's labels follow.
    std::string titleKey = "Global Chat Room";
    bool connected = false;
    // The in-race panel: sends without the line cut, lines shown short.
    bool InGame = false;
    bool showShortMessage = false;
    std::string photonRoomName;
    float elapsed = 0.0f;
    float interval = 10.0f;
    // The sender a row asked to mute, waiting for the confirmation; "" while none.
    std::string pendingMuteId, pendingMuteName;
    engine::Ref<engine::GameObject> muteConfirm;

    ChatRoom();
    ChatRoom(const ChatRoom&) = default;

    void OnGlobal();
    void OnLocal();
    void OnGame();
    void ShowPM();
    void ShowMute();
    // Invite mode only in a network room, challenge mode only outside one; each, like mute,
    // shows its how-to dialog the first time.
    void ShowInvite();
    void ShowChallenge();
    static bool InNetworkRoom();
    static inline const std::string kMuteUsed = "mute_friends_is_used";
    static inline const std::string kInviteUsed = "invite_friends_is_used";
    static inline const std::string kChallengeUsed = "challenge_friends_is_used";
    // The typed line: trimmed, line breaks as spaces, cut to the input's maxChars characters.
    void DoSend();
    // In a race: trimmed only.
    void DoSendInGame();
    void LoadChat();
    void SetState(bool on);
    void ConfirmMute();
    void CancelMute();

    // What DoSend makes of a typed text ("" sends nothing).
    static std::string LineToSend(const std::string& typed, int maxChars, bool inGame);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Init();
    void StartInit();
    void OnReceive(const std::string& channel, const ChatLines& lines);
    void OnSubscribed();
    void AskMute(const std::string& id, const std::string& name);
    void SetMode(bool pm, bool mute, bool invite, bool challenge);
    static void FirstUse(const std::string& key, engine::GameObject* (*hint)());
    engine::EventToken connected_, state_, subscribed_, received_, muted_;
};
