/*
 * Runs the chat panel by tying the selected tab to a channel and feeding that channel's lines to
 * the view. A tab press or a connection event leads to StartInit, whose routine Init picks the
 * channel name, joins it where needed and loads the cached lines. Later batches arrive through
 * OnReceive. roomType holds the tab asked for, while selectedChannelName changes only once Init
 * gets to it, and sending and loading go by the latter. OnFrame keeps asking for a connection
 * while the service cannot chat.
 */
#include "social/ChatRoom.h"

#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "multiplayer/GameRoomService.h"
#include "social/ChatMessages.h"
#include "social/ChatView.h"
#include "ui/GuiManager.h"
#include "ui/TypedText.h"
#include "ui/UIInputDynamic.h"

engine::Ref<ChatRoom> ChatRoom::Instance;

namespace chat_room {

// For "  hi \n" first is 2 and last is 3, so two characters are kept. Blank input returns early
// because substr would throw on a start of npos.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

} // namespace chat_room

ChatRoom::ChatRoom() {
    // Handlers are registered under their names as text, so renaming a method does not change the
    // name it answers to here.
    RegisterMessage("OnGlobal", &ChatRoom::OnGlobal);
    RegisterMessage("OnLocal", &ChatRoom::OnLocal);
    RegisterMessage("OnGame", &ChatRoom::OnGame);
    RegisterMessage("ShowPM", &ChatRoom::ShowPM);
    RegisterMessage("ShowMute", &ChatRoom::ShowMute);
    RegisterMessage("ShowInvite", &ChatRoom::ShowInvite);
    RegisterMessage("ShowChallenge", &ChatRoom::ShowChallenge);
    RegisterMessage("DoSend", &ChatRoom::DoSend);
    RegisterMessage("DoSendInGame", &ChatRoom::DoSendInGame);
    RegisterMessage("ConfirmMute", &ChatRoom::ConfirmMute);
    RegisterMessage("CancelMute", &ChatRoom::CancelMute);
}

void ChatRoom::OnCreate() {
    Instance = this;
    connected = false;
}

void ChatRoom::OnDestroyed() {
    // A newer panel may have taken Instance over already, and destroying the older one must not
    // clear it.
    if (Instance.get() == this) Instance = nullptr;
}

// Subscribes for as long as the panel is active, then either starts at once or asks the manager to
// connect. In the second case the input stays disabled until OnChatConnected leads to Init, which
// enables it.
void ChatRoom::OnActivated() {
    connected_ = ChatManager::OnChatConnected.Subscribe([this] { StartInit(); });
    state_ = ChatManager::OnChatStateChanged.Subscribe([this](platform::ChatState state) {
        Debug::LogError("Chat state changed " + std::to_string(static_cast<int>(state)));
        auto* service = ChatManager::Service();
        if (!service || !service->CanChat()) SetState(false);
    });
    subscribed_ = ChatManager::OnSubscribeChannel.Subscribe([this](const std::vector<std::string>&, const std::vector<bool>&) { OnSubscribed(); });
    received_ = ChatManager::OnReceiveChatMessage.Subscribe(
        [this](const std::string& channel, const std::vector<std::string>&, const ChatLines& lines) { OnReceive(channel, lines); });
    muted_ = ChatManager::OnMutedChanged.Subscribe([this] {
        // The view appends what it is given, so it is emptied first. Otherwise the cached lines
        // would be listed a second time.
        if (chatView) chatView->ClearView();
        LoadChat();
    });
    if (chatView) chatView->onAskMute = [this](const std::string& id, const std::string& name) { AskMute(id, name); };
    ShowPM();
    if (muteConfirm) muteConfirm->SetActive(false);
    auto* service = ChatManager::Service();
    if (ChatManager::Instance && (!service || !service->CanChat())) {
        ChatManager::Instance->Init();
        SetState(false);
        return;
    }
    StartInit();
}

// The lambdas given to these events capture this, so the tokens are dropped as soon as the panel
// goes inactive.
void ChatRoom::OnDeactivated() {
    connected_ = {};
    state_ = {};
    subscribed_ = {};
    received_ = {};
    muted_ = {};
}

void ChatRoom::StartInit() {
    // A tab changed while the panel is inactive only records roomType. The next activation starts
    // the routine with it.
    if (gameObject() && gameObject()->activeInHierarchy()) StartRoutine(Init());
}

// Runs across several frames, so chatView and the room name are looked at again after a wait and
// not remembered from before it. SetState(true) comes only after the view exists.
engine::Routine ChatRoom::Init() {
    co_await engine::WaitForSecondsRealtime(0.2f);
    while (!chatView) co_await engine::NextFrame();
    SetState(true);
    chatView->ClearView();
    switch (roomType) {
    case RoomType::Global:
        selectedChannelName = "Global";
        titleKey = "Global Chat Room";
        lastSelectedRoom = RoomType::Global;
        break;
    // The club tab keeps the channel and title chosen before and joins nothing.
    case RoomType::Club: break;
    case RoomType::Local:
        selectedChannelName = ChatManager::MyCountry;
        titleKey = "Country Chat Room";
        lastSelectedRoom = RoomType::Local;
        ChatManager::JoinChannel(selectedChannelName);
        break;
    case RoomType::Game: {
        // The room may not have its name yet when the panel opens. This checks once a second and
        // gives up after six waits, after which the temporary room name stands in as the channel.
        for (int waits = 0; waits < 6 && GameRoomService::CurrentRoomName().empty(); ++waits) co_await engine::WaitForSeconds(1.0f);
        const std::string room = GameRoomService::CurrentRoomName();
        selectedChannelName = room.empty() ? kTemporaryRoom : room;
        ChatManager::JoinChannel(selectedChannelName);
        titleKey = "Game Chat Room";
        lastSelectedRoom = RoomType::Game;
        break;
    }
    }
    ChatManager::selectedChannel = selectedChannelName;
    // During the waits above selectedChannelName is still the previous channel, and OnReceive may
    // have added its lines. They are removed before the new channel's cache is loaded.
    if (chatView) chatView->ClearView();
    LoadChat();
}

void ChatRoom::OnGlobal() {
    // Pressing the tab already selected does nothing, which spares a clear and reload of the view.
    if (roomType == RoomType::Global) return;
    roomType = RoomType::Global;
    StartInit();
}

void ChatRoom::OnLocal() {
    if (roomType == RoomType::Local) return;
    roomType = RoomType::Local;
    StartInit();
}

void ChatRoom::OnGame() {
    if (roomType == RoomType::Game) return;
    roomType = RoomType::Game;
    StartInit();
}

void ChatRoom::SetMode(bool pm, bool mute, bool invite, bool challenge) {
    if (!chatView) return;
    chatView->ShowPMButton = pm;
    chatView->ShowMuteButton = mute;
    chatView->ShowInviteButton = invite;
    chatView->ShowChallengeButton = challenge;
    // A drag of zero redraws the rows with the new flags and leaves the scroll position alone.
    chatView->Drag(0, 0);
}

bool ChatRoom::InNetworkRoom() { return !GameRoomService::CurrentRoomName().empty(); }

// A stored 0, also the default, means the feature has not been used. The mark is written before
// the hint opens, so each key brings up its dialog once.
void ChatRoom::FirstUse(const std::string& key, engine::GameObject* (*hint)()) {
    if (EncryptedPlayerPrefs::GetInt(key, 0) != 0) return;
    EncryptedPlayerPrefs::SetInt(key, 1);
    hint();
}

void ChatRoom::ShowPM() { SetMode(true, false, false, false); }

void ChatRoom::ShowMute() {
    if (!chatView) return;
    // A second press of a mode goes back to the private-message mode.
    if (chatView->ShowMuteButton) return ShowPM();
    FirstUse(kMuteUsed, &GuiManager::ShowHowToUseMute);
    SetMode(false, true, false, false);
}

void ChatRoom::ShowInvite() {
    if (!chatView || !InNetworkRoom()) return;
    // The toggle is tested before FirstUse, so leaving the mode neither shows the dialog nor marks
    // it as seen.
    if (chatView->ShowInviteButton) return ShowPM();
    FirstUse(kInviteUsed, &GuiManager::ShowHowToUseInvite);
    SetMode(false, false, true, false);
}

void ChatRoom::ShowChallenge() {
    if (!chatView || InNetworkRoom()) return;
    if (chatView->ShowChallengeButton) return ShowPM();
    FirstUse(kChallengeUsed, &GuiManager::ShowHowToUseChallenge);
    SetMode(false, false, false, true);
}

// With a limit of 2, " a\nb " is trimmed to "a\nb", becomes "a b" and is cut to "a ", so a space
// may end the result because trimming comes first. In a race the same text stays "a\nb". A limit
// of zero or less means no cut.
std::string ChatRoom::LineToSend(const std::string& typed, int maxChars, bool inGame) {
    std::string text = chat_room::Trimmed(typed);
    if (text.empty() || inGame) return text;
    for (char& c : text)
        if (c == '\n') c = ' ';
    if (maxChars > 0) text = TypedText::FirstCharacters(text, static_cast<std::size_t>(maxChars));
    return text;
}

void ChatRoom::DoSend() {
    if (!userInput) return;
    const std::string text = LineToSend(userInput->text(), userInput->maxChars, false);
    // Blank text returns before the input is cleared, so whatever was typed stays there.
    if (text.empty()) return;
    if (ChatManager::Instance) ChatManager::Instance->DoSend(selectedChannelName, text);
    userInput->SetText("");
}

void ChatRoom::DoSendInGame() {
    if (!userInput) return;
    const std::string text = LineToSend(userInput->text(), 0, true);
    if (text.empty()) return;
    if (ChatManager::Instance) ChatManager::Instance->DoSend(selectedChannelName, text);
    userInput->SetText("");
}

// Adds the channel's cached lines to the view without clearing it, so callers that want a fresh
// list call ClearView first. A channel with no cache entry is only logged and leaves the view as
// it is.
void ChatRoom::LoadChat() {
    ChatManager* chat = ChatManager::Instance;
    if (!chat || selectedChannelName.empty() || !chatView) return;
    auto it = chat->chatMsgs.find(selectedChannelName);
    if (it == chat->chatMsgs.end()) {
        Debug::Log("LoadChat : " + selectedChannelName + " not found in chatMsgs cache");
        return;
    }
    chatView->LoadChat(it->second);
}

// Keeps the indicator and the input in step, so text can be typed only while connected is true.
void ChatRoom::SetState(bool on) {
    connected = on;
    if (userInput) userInput->SetEnabled(on);
}

void ChatRoom::OnReceive(const std::string& channel, const ChatLines& lines) {
    if (!chatView) {
        Debug::LogError("chatView == null");
        return;
    }
    if (channel != "Global" && !lines.empty()) {
        const auto* last = dynamic_cast<const ChatMessage*>(lines.back().get());
        const std::string text = last ? last->Message.value_or("") : "";
        if (text.find(ChatManager::kJoinNotice) != std::string::npos || text.find(ChatManager::kLeaveNotice) != std::string::npos)
            chatView->LoadChat(lines);
    }
    if (!selectedChannelName.empty() && selectedChannelName == channel) chatView->LoadChat(lines);
}

// Runs on a subscription to whichever channel, and goes on only inside a network room. The join
// notice is sent just for the game tab, the join room message for the other tabs too.
void ChatRoom::OnSubscribed() {
    const std::string room = GameRoomService::CurrentRoomName();
    if (room.empty() || !ChatManager::Instance) return;
    if (roomType == RoomType::Game) ChatManager::Instance->DoSend(room, ChatManager::kJoinNotice);
    ChatManager::Instance->SendJoinRoomMessage(room);
    photonRoomName = room;
}

// The id is stored before the branch because ConfirmMute reads it from there. Without a
// confirmation dialog the mute takes effect at once.
void ChatRoom::AskMute(const std::string& id, const std::string& name) {
    pendingMuteId = id;
    pendingMuteName = name;
    if (muteConfirm) muteConfirm->SetActive(true);
    else ConfirmMute();
}

void ChatRoom::ConfirmMute() {
    if (muteConfirm) muteConfirm->SetActive(false);
    if (!pendingMuteId.empty() && ChatManager::Instance) ChatManager::Instance->DoMute(pendingMuteId);
    // Clearing the pending sender here and in CancelMute means a later confirmation cannot mute
    // someone chosen earlier.
    pendingMuteId.clear();
    pendingMuteName.clear();
}

void ChatRoom::CancelMute() {
    if (muteConfirm) muteConfirm->SetActive(false);
    pendingMuteId.clear();
    pendingMuteName.clear();
}

// Checks the connection about every ten seconds with the default interval. The input is not
// enabled again here but in Init, once the connected event has come.
void ChatRoom::OnFrame() {
    elapsed += engine::Time::deltaTime();
    if (elapsed <= interval) return;
    elapsed = 0;
    auto* service = ChatManager::Service();
    if (ChatManager::Instance && (!service || !service->CanChat())) {
        ChatManager::Instance->Init();
        SetState(false);
    }
}

// The panel's own references are listed by hand, so a new engine::Ref member needs its line here
// to be remapped too.
void ChatRoom::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(userInput);
    map.Remap(chatView);
    map.Remap(muteConfirm);
}
