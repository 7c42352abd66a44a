/*
 * Keeps the player connected to the chat service and carries lines, statuses and requests both
 * ways. OnFrame drives the service client, which calls back into the On... handlers, and
 * reconnects when the chat is down or the player's id has changed. Outgoing lines pass through
 * DoSend; incoming batches go from OnChannelMessages through DeliverBatch to TakeBatch, which
 * checks senders, caches and raises the event for the views. JoinedChannels grows only when the
 * service confirms a subscription, and a new connection empties it. Friend and group requests
 * change either the open drawer's lists or the stored ones.
 */
#include "social/ChatManager.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/PropertyTable.h"
#include "social/ChatClientLink.h"
#include "social/ChatFilter.h"
#include "social/ChatMessages.h"
#include "social/DriftClubManager.h"
#include "social/GroupsManager.h"
#include "social/SelectRoom.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

std::string ChatManager::MyCountry;
std::vector<std::string> ChatManager::RequestedChannels;
bool ChatManager::enableChat = true;
bool ChatManager::showChat = true;

namespace chat_manager {

// The cast is unchecked, so this may be registered only for codes whose objects derive from
// MessageClass, as the five in Init do.
std::vector<std::uint8_t> EncodeRecord(const platform::ChatObject& object) {
    return static_cast<const MessageClass&>(object).Serialize();
}

// The record may come back before its fields are decoded, which is why DeliverBatch and
// ReportContent ask GetIsLoaded before they read one.
platform::ChatObjectPtr DecodeRecord(std::uint8_t code, std::vector<std::uint8_t> bytes) {
    return chatpayload::Receive(code, std::move(bytes));
}

// Room invitations are published as ChatMessageV2, so they count as lines and take the same path
// as typed text. A null pointer is no line.
bool IsLine(const std::shared_ptr<MessageClass>& m) {
    return m && (m->Code() == ChatPayloadCode::ChatMessage || m->Code() == ChatPayloadCode::ChatMessageV2);
}

} // namespace chat_manager

using namespace chat_manager;

// None when there is no manager, no client yet, or a client of another kind than ChatClientLink. A
// non-null result therefore also proves that Instance is set, which JoinChannel relies on.
platform::ChatClient* ChatManager::Service() {
    auto* link = dynamic_cast<ChatClientLink*>(Client());
    return link ? link->service.get() : nullptr;
}

std::string ChatManager::ChatId() { return chatpayload::InvitationOwnId(ConfigFile::UserId(), GameConfig::bundleIdentifier()); }

// Outgoing records must carry the id the service reports for this connection, because TakeBatch
// drops a line whose SenderId differs from it. While the profile id has changed but the connection
// has not, that is still the old id; ChatId serves only before the service knows one.
std::string ChatManager::OwnId() {
    auto* service = Service();
    return service && !service->UserId().empty() ? service->UserId() : ChatId();
}

std::string ChatManager::UserName() {
    const std::string name = PlayerPrefsWrapper::GetString("playerName", "");
    return name.empty() ? OwnId() : name;
}

void ChatManager::OnCreate() { Instance = this; }

// Clears Instance only if it still points here, so destroying an older manager does not unregister
// one created after it.
void ChatManager::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}

void ChatManager::OnActivated() {
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene scene, engine::LoadSceneMode) { OnSceneLoaded(scene.name()); });
    // The room type is read at the moment of joining. A room without the property gives "", which
    // OnRoomJoined does not take for a "Free" room.
    roomJoined_ = GameRoomService::RoomJoined.Subscribe([this](const std::string& room) {
        OnRoomJoined(room, PropertyOr<std::string>(GameRoomService::Client().RoomProperties(), "RoomType", ""));
    });
    roomLeft_ = GameRoomService::RoomLeft.Subscribe([this] { OnRoomLeft(); });
}

void ChatManager::OnDeactivated() {
    sceneLoaded_ = {};
    roomJoined_ = {};
    roomLeft_ = {};
}

void ChatManager::OnStart() {
    // One manager for the run: it sees every scene load.
    engine::DontDestroyOnLoad(gameObject());
    Init();
    // Mutes last for one run of the manager; none are loaded or stored here.
    MutedFriends.clear();
}

void ChatManager::OnFrame() {
    if (!enableChat) return;
    // The service's callbacks run inside this call, so every handler below works on the frame's
    // thread. With enableChat off nothing is received and no reconnection is tried.
    if (auto* service = Service()) service->Service();
    reconnectElapsed += engine::Time::deltaTime();
    // The counter starts at the interval, so the first frame already passes the test (10 + 0.02 >
    // 10) and later tries come about every 10 seconds. It restarts even when the chat is up, so a
    // drop is noticed within one interval, not at once.
    if (reconnectElapsed > reconnectInterval) {
        reconnectElapsed = 0;
        auto* service = Service();
        if (!service || !service->CanChat()) Init();
    }
    // The profile's id came after the connection: connect again under it.
    if (auto* service = Service(); service && service->CanChat() && service->UserId() != ChatId()) Init();
}

void ChatManager::OnAppQuit() {
    // The status goes out before the disconnect, since nothing can be sent afterwards. Only then
    // is the client released.
    if (auto* service = Service()) {
        service->SetOnlineStatus(0);
        service->Disconnect();
    }
    chatClient.reset();
}

// Reuses the client when there is one: the link is built and the types are registered once, while
// each later call only disconnects and connects again under the current ChatId. Leaving early
// during an attempt keeps the calls from OnFrame from restarting it over and over.
void ChatManager::Init() {
    auto* service = Service();
    if (service && service->State() == platform::ChatState::Connecting) return;
    if (service && service->CanChat()) service->Disconnect();
    if (!service) {
        const std::string host = ServiceHostForTests.empty() ? ConfigFile::ChatServiceHost() : ServiceHostForTests;
        auto link = std::make_shared<ChatClientLink>(*this, host);
        // This raw pointer is owned by the link, so the link must be stored in chatClient before
        // it leaves the block.
        service = link->service.get();
        chatClient = link;
        for (auto code : {ChatPayloadCode::ChatMessage, ChatPayloadCode::InviteMessage, ChatPayloadCode::AddFriendMessage,
                          ChatPayloadCode::ChallengeMessage, ChatPayloadCode::ChatMessageV2}) {
            const auto c = static_cast<std::uint8_t>(code);
            // The service hands the decoder only the bytes, so each lambda keeps its own copy of
            // the code to tell which record to build.
            service->RegisterType(c, EncodeRecord, [c](std::vector<std::uint8_t> bytes) { return DecodeRecord(c, std::move(bytes)); });
        }
    }
    // The new connection has no subscriptions yet. If old names stayed here, JoinChannel would
    // return true without asking for the channel.
    JoinedChannels.clear();
    service->Connect(ConfigFile::ChatAppId, ConfigFile::ChatVersion, ChatId());
    MyCountry = EncryptedPlayerPrefs::GetString("Country", ConfigFile::defaultFlag);
}

void ChatManager::SetOnlineStatus(int status, const std::string& message) {
    if (auto* service = Service()) service->SetOnlineStatus(status, message);
}

void ChatManager::SetOwnStatus() {
    auto* service = Service();
    if (!service) return;
    const std::string room = GameRoomService::CurrentRoomName();
    if (!room.empty()) service->SetOnlineStatus(ChatStatus::kPlaying, room);
    else service->SetOnlineStatus(2);
}

void ChatManager::DoSend(const std::string& channelName, const std::string& text) {
    // Room notices are exempt from the repeat rule: a player who leaves a room and soon comes back
    // sends the same words again, and both must go out.
    const bool notice = text.find(kJoinNotice) != std::string::npos || text.find(kLeaveNotice) != std::string::npos;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (lastMessage && lastMessage->text == text && !notice && now - lastMessage->time < NetworkChecker::ChatInterval) {
        // Adding 0.5 before the cut to an integer rounds the gap to whole seconds: 2.6 is logged
        // as 3 and 2.4 as 2.
        Debug::LogError("SPAM --- Same Msg Within " + std::to_string(static_cast<long long>(now - lastMessage->time + 0.5)) + " secs. Last Msg : " +
                        lastMessage->text + " -- Curr Msg : " + text);
        return;
    }
    const std::string filtered = ChatFilter::Instance ? ChatFilter::Instance->ProcessText(text) : text;
    lastMessage = ChatHistory{filtered, now};
    ChatMessage line;
    line.Type = static_cast<int>(ChatMessageType::Chat);
    line.SenderId = OwnId();
    line.SenderName = UserName();
    line.Message = filtered;
    line.Time = std::to_string(NetworkLobby::ServerTime());
    auto* service = Service();
    if (!service || !service->PublishMessage(channelName, line)) {
        Debug::LogWarning("ChatManager : a line for " + channelName + " was not sent; the chat is not connected");
        return;
    }
    service->SetOnlineStatus(0);
    SetOwnStatus();
}

bool ChatManager::JoinChannel(const std::string& channelName) {
    ChatManager* self = Instance;
    // Joined means confirmed by OnChannelsSubscribed. A second call before the answer arrives
    // finds nothing here and asks again.
    if (self && std::find(self->JoinedChannels.begin(), self->JoinedChannels.end(), channelName) != self->JoinedChannels.end())
        return true;
    if (channelName.empty()) return false;
    RequestedChannels.push_back(channelName);
    auto* service = Service();
    // self is not checked again, because Service gives a client only when Instance is set.
    return service && service->Subscribe({channelName}, self->HistoryLengthToFetch);
}

bool ChatManager::LeaveChannel(const std::string& channelName, const std::vector<std::string>& friends) {
    // The name goes at once and not when the service confirms, so a JoinChannel right after this
    // asks for the channel anew instead of reporting it as joined.
    if (Instance) std::erase(Instance->JoinedChannels, channelName);
    LeftChannels.emplace_back(channelName, friends);
    ChatClient* client = Client();
    if (!client) return false;
    if (!friends.empty()) client->RemoveFriends(friends);
    return client->Unsubscribe({channelName});
}

const platform::ChatChannel* ChatManager::GetChannelByName(const std::string& name) const {
    auto* service = Service();
    if (name.empty() || !service || !service->HoldsChannels()) return nullptr;
    return service->PublicChannel(name);
}

// The pointer leads into membersStatus itself. Map entries do not move when others are added, so
// it stays good while the entry exists and shows later statuses of that user; it must not outlive
// the manager.
const ChatStatus* ChatManager::GetMemberStatus(const std::string& user) {
    if (!Instance) return nullptr;
    auto it = Instance->membersStatus.find(user);
    return it == Instance->membersStatus.end() ? nullptr : &it->second;
}

int ChatManager::GetUserStatus(const std::string& user) {
    const ChatStatus* status = GetMemberStatus(user);
    return status ? status->status : 0;
}

std::string ChatManager::GetString(int status) {
    static const char* const names[] = {"Offline", "Invisible", "Online", "Away", "DND", "LFG", "Playing"};
    return status >= 0 && status < 7 ? names[status] : "unknown state";
}

void ChatManager::OnUserStatus(const std::string& user, int status, bool /*gotMessage*/, const std::string& message) {
    // Both maps are written before the listeners run, so a listener that calls GetUserStatus reads
    // the new value.
    playingOnline[user] = {status, message};
    membersStatus[user] = {status, message};
    DriftClubManager::SetUserStatus(user, status);
    // The loop runs over a copy, so a listener may add or remove callbacks without breaking the
    // iteration. A change made this way takes effect from the next status.
    for (const auto& listener : std::vector(OnStatusUpdateCallBack))
        if (listener) listener(user, status);
    Debug::Log("status: " + user + " is " + GetString(status) + ". Msg:" + message);
}

void ChatManager::OnChatLog(platform::ChatLogLevel level, const std::string& text) {
    // The level's number is the index, so the names must stay in the order of the enum's values.
    static const char* const names[] = {"ERROR", "WARNING", "INFO"};
    Debug::Log(std::string("======== ") + names[static_cast<int>(level)] + " ====== > " + text);
}

void ChatManager::OnChatDisconnected() { Debug::Log("OnDisconnected : Chat Disconnected"); }

void ChatManager::OnChatServiceConnected() {
    // The subscription below asks for the channel's history again, so the old cache is dropped
    // first to keep the same lines from standing in it twice.
    chatMsgs.clear();
    if (auto* service = Service()) service->Subscribe({"Global"}, HistoryLengthToFetch);
    SetOwnStatus();
    OnChatConnected.Raise();
    GuiManager::DestroyLastProgress();
}

void ChatManager::OnChatServiceStateChange(platform::ChatState state) { OnChatStateChanged.Raise(state); }

void ChatManager::OnChannelMessages(const std::string& channel, const std::vector<std::string>& senders,
                                    const std::vector<platform::ChatObjectPtr>& messages) {
    if (!showChat) return;
    ChatLines lines;
    for (const auto& m : messages) {
        auto line = std::dynamic_pointer_cast<MessageClass>(m);
        // A non-null object that is not a line drops the whole batch. A null object passes and is
        // kept as a null line, so that index i still matches senders[i] until TakeBatch skips it.
        if (m && !IsLine(line)) {
            Debug::LogWarning("ChatManager : a batch on " + channel + " holds another kind of message; dropped");
            return;
        }
        lines.push_back(std::move(line));
    }
    // Without a game object no routine can run, so the batch is taken at once, without waiting for
    // its lines to load.
    if (gameObject()) StartRoutine(DeliverBatch(channel, senders, std::move(lines)));
    else TakeBatch(channel, senders, lines);
}

// The arguments are taken by value because the routine goes on in later frames, when the strings
// and vectors of the service's callback are gone.
engine::Routine ChatManager::DeliverBatch(std::string channel, std::vector<std::string> senders, ChatLines lines) {
    for (const auto& line : lines)
        while (line && !line->GetIsLoaded()) co_await engine::NextFrame();
    TakeBatch(channel, senders, lines);
}

void ChatManager::TakeBatch(const std::string& channel, const std::vector<std::string>& senders, const ChatLines& lines) {
    ChatLines kept;
    std::vector<std::string> keptSenders;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        if (!line) continue;
        const std::string sender = i < senders.size() ? senders[i] : std::string();
        // SenderId is written by the sending client, while senders comes from the service; only a
        // line where both agree is shown under that id.
        if (line->SenderId.value_or("") != sender) {
            Debug::LogWarning("ChatManager : a line on " + channel + " names " + line->SenderId.value_or("no sender") + " but came from " +
                              sender + "; dropped");
            continue;
        }
        kept.push_back(line);
        // Pushed together with the line, so keptSenders[i] stays the sender of kept[i] after
        // drops.
        keptSenders.push_back(sender);
    }
    auto& cached = chatMsgs[channel];
    // The cache is emptied whole, not trimmed, and only once it has gone past the limit: at 2000
    // lines a batch of 10 makes 2010, and the next batch of 10 then leaves just its own 10.
    if (cached.size() > kCachedLines) cached.clear();
    cached.insert(cached.end(), kept.begin(), kept.end());
    // Raised after the cache is filled, so a view may read chatMsgs from its handler. It is raised
    // even when every line was dropped, so handlers must take empty lists.
    OnReceiveChatMessage.Raise(channel, keptSenders, kept);
}

void ChatManager::OnPrivateChatMessage(const std::string& sender, const platform::ChatObjectPtr& message, const std::string& channel) {
    auto record = std::dynamic_pointer_cast<MessageClass>(message);
    Debug::Log("private message from " + sender + " on " + channel + ": " + (record ? record->getString() : std::string("unknown type")));
}

void ChatManager::OnChannelsSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // A missing or false result leaves the channel out, so a later JoinChannel asks again. The
        // search keeps a channel confirmed twice from being listed twice.
        if (i < results.size() && results[i] && std::find(JoinedChannels.begin(), JoinedChannels.end(), channels[i]) == JoinedChannels.end())
            JoinedChannels.push_back(channels[i]);
    }
    OnSubscribeChannel.Raise(channels, results);
    for (const auto& c : channels) Debug::Log("Subscribed channel : " + c);
    if (!freeModePhotonRoomName.empty()) SendJoinRoomMessage(freeModePhotonRoomName);
}

void ChatManager::OnChannelsUnsubscribed(const std::vector<std::string>& channels) {
    for (const auto& c : channels) {
        Debug::Log("Unsubscribed channel : " + c);
        std::erase(JoinedChannels, c);
    }
}

void ChatManager::SendJoinRoomMessage(const std::string& channelName) {
    // Routines need an active object; on an inactive one the join notice is not sent at all.
    if (gameObject() && gameObject()->activeInHierarchy()) StartRoutine(DelayedJoinNotice(channelName));
}

engine::Routine ChatManager::DelayedJoinNotice(std::string channel) {
    co_await engine::WaitForSeconds(1.0f);
    DoSend(channel, kJoinNotice);
}

void ChatManager::SendLeaveRoomMessage(const std::string& channelName) { DoSend(channelName, kLeaveNotice); }

void ChatManager::OnRoomJoined(const std::string& roomName, const std::string& roomType) {
    if (roomType != "Free" || roomName.empty()) return;
    // The name is kept because OnRoomLeft needs it after the room is gone, when the room service
    // can no longer be asked for it.
    freeModePhotonRoomName = roomName;
    JoinChannel(roomName);
}

void ChatManager::OnRoomLeft() {
    auto* service = Service();
    if (!service) return;
    service->SetOnlineStatus(2);
    if (freeModePhotonRoomName.empty()) return;
    // The notice is published while the channel is still subscribed, and the name is cleared last
    // because both calls take it by reference.
    DoSend(freeModePhotonRoomName, kLeaveNotice);
    LeaveChannel(freeModePhotonRoomName, {});
    freeModePhotonRoomName.clear();
}

void ChatManager::OnSceneLoaded(const std::string& sceneName) {
    std::string lower = sceneName;
    // Lower case makes the match independent of spelling, so "MainMenu_2" counts as well. The
    // unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("mainmenu") == std::string::npos) return;
    enableChat = showChat = true;
    auto it = chatMsgs.find("Global");
    if (it == chatMsgs.end()) return;
    // Only lines that are exactly a notice go; one that merely contains the words stays, though
    // DoSend treats such a text as a notice too.
    std::erase_if(it->second, [](const std::shared_ptr<MessageClass>& m) {
        return m && (m->Message.value_or("") == kJoinNotice || m->Message.value_or("") == kLeaveNotice);
    });
}

void ChatManager::DoMute(const std::string& senderId) {
    Debug::Log("Mute : " + senderId);
    if (std::find(MutedFriends.begin(), MutedFriends.end(), senderId) == MutedFriends.end()) MutedFriends.push_back(senderId);
    // Raised even when the sender was already muted, so the views reload on each call.
    OnMutedChanged.Raise();
}

// ---- requests between chat players

namespace chat_requests {

std::string Now() { return std::to_string(NetworkLobby::ServerTime()); }

// Fills in the sender and the time itself, overwriting what the caller set, so the request
// functions only set their own fields. True means the client took the message, not that the other
// player received it.
bool SendTo(const std::string& userId, MessageClass& request) {
    platform::ChatClient* service = ChatManager::Service();
    request.SenderId = ChatManager::OwnId();
    request.SenderName = ChatManager::UserName();
    request.Time = Now();
    if (!service || !service->SendPrivateMessage(userId, request)) {
        Debug::LogWarning("ChatManager : no request sent to " + userId + "; the chat is not connected");
        return false;
    }
    return true;
}

// The lists of the open drawer, else the stored ones (read, changed, written back).
template <class F> void WithFriends(F&& change) {
    // With the drawer open the change goes to its object and nothing is saved here. Otherwise a
    // temporary manager is used that dies on return, so the callback must not let pointers into
    // its lists escape.
    if (FriendsManager* friends = FriendsManager::Instance) return change(*friends);
    FriendsManager stored;
    stored.friends.Load();
    change(stored);
    stored.Save();
}

template <class F> void WithGroups(F&& change) {
    if (GroupsManager* groups = GroupsManager::Instance) return change(*groups);
    GroupsManager stored;
    stored.groups.Load();
    change(stored);
    stored.Save();
}

} // namespace chat_requests

bool ChatManager::SendAddFriendRequest(const std::string& userId) {
    AddFriendMessage request;
    request.Sender = UserName();
    request.Message = UserName() + " wants to add you as friend";
    request.Type = static_cast<int>(ChatMessageType::AddFriend);
    return chat_requests::SendTo(userId, request);
}

// An answer to an earlier request changes the friend list at once, without a dialog; if both flags
// were set, Accept would win. Anything else is a new request, which is kept until the player
// decides.
void ChatManager::HandleAddFriendMessage(const std::string& channelName, const AddFriendMessage& received) {
    Debug::Log(received.Message.value_or(""));
    // A copy is kept, since the received record belongs to the caller. Its channel is the one it
    // came by, not the one written in the record.
    auto request = std::make_shared<AddFriendMessage>();
    request->Sender = received.Sender;
    request->Message = received.Message;
    request->Accept = received.Accept;
    request->Reject = received.Reject;
    request->ChannelName = channelName;
    if (request->Accept) return chat_requests::WithFriends([&](FriendsManager& f) { f.AddFriend(*request); });
    if (request->Reject) return chat_requests::WithFriends([&](FriendsManager& f) { f.RemoveFriend(request->Sender.value_or("")); });
    requestReplyData = request;
    // Only one request waits at a time, so a new friend request drops a waiting group invitation,
    // and HandleInviteMessage does the reverse.
    pendingInvite.reset();
    GuiManager::ShowAddFriendMessage(gameObject(), request->Message.value_or(""));
}

void ChatManager::OnAddFriendAccepted() {
    if (!requestReplyData) return;
    // This second owner keeps the request alive if a new one replaces requestReplyData while the
    // lists change.
    const auto pending = requestReplyData;
    chat_requests::WithFriends([&](FriendsManager& f) { f.AddFriend(*pending); });
    AddFriendMessage answer;
    answer.Sender = UserName();
    answer.Message = UserName() + " accepted your friend request";
    answer.Type = static_cast<int>(ChatMessageType::AddFriend);
    answer.ChannelName = pending->ChannelName;
    answer.Accept = true;
    chat_requests::SendTo(pending->Sender.value_or(""), answer);
}

void ChatManager::OnAddFriendRejected() {
    if (!requestReplyData) return;
    const auto pending = requestReplyData;
    chat_requests::WithFriends([&](FriendsManager& f) { f.RemoveFriend(pending->Sender.value_or("")); });
    AddFriendMessage answer;
    answer.Sender = UserName();
    answer.Message = UserName() + " rejected your friend request";
    answer.Type = static_cast<int>(ChatMessageType::AddFriend);
    answer.ChannelName = pending->ChannelName;
    answer.Reject = true;
    chat_requests::SendTo(pending->Sender.value_or(""), answer);
}

// The result can be null when the template is missing, or a dialog that was not set up when it has
// no SelectGroup; both cases are logged.
engine::GameObject* ChatManager::CreateSelectGroupGUI(const std::string& userId) {
    engine::GameObject* shape = engine::Resources::LoadTemplate("SelectRoom");
    engine::GameObject* dialog = shape ? engine::Instantiate(shape) : nullptr;
    auto* select = dialog ? dialog->GetComponentInChildren<SelectGroup>(true) : nullptr;
    if (!select) {
        Debug::LogError("ChatManager : no \"SelectRoom\" dialog");
        return dialog;
    }
    select->Setup(userId);
    return dialog;
}

bool ChatManager::SendInviteGroupRequest(const std::string& userId, const std::string& groupId) {
    const Group* group = nullptr;
    Group held;
    chat_requests::WithGroups([&](GroupsManager& g) {
        // The group is copied out because without an open drawer it lives in a temporary manager
        // that is gone when WithGroups returns. The pointer leads to the copy and serves only to
        // tell that the group was found.
        if (const Group* found = g.groups.Find(groupId)) held = *found, group = &held;
    });
    if (!group) {
        Debug::LogWarning("ChatManager : no invitation sent; the player holds no group " + groupId);
        return false;
    }
    InviteMessage invite;
    invite.Sender = UserName();
    invite.Type = static_cast<int>(ChatMessageType::Invite);
    invite.Message = UserName() + " wants to add you in group : " + held.GroupName.value_or("");
    invite.group = held;
    return chat_requests::SendTo(userId, invite);
}

void ChatManager::HandleInviteMessage(const InviteMessage& received) {
    Debug::Log(received.Message.value_or(""));
    const std::string id = received.group.GroupId.value_or(""), sender = received.Sender.value_or("");
    if (received.Accept) return chat_requests::WithGroups([&](GroupsManager& g) { g.AddMember(id, sender); });
    if (received.Reject) return chat_requests::WithGroups([&](GroupsManager& g) { g.RemoveMember(id, sender); });
    auto invitation = std::make_shared<InviteMessage>();
    invitation->Sender = received.Sender;
    invitation->Message = received.Message;
    invitation->group = received.group;
    pendingInvite = invitation;
    requestReplyData.reset();
    GuiManager::ShowInviteMessage(gameObject(), invitation->Message.value_or(""));
}

namespace chat_requests {

void AnswerInvite(const Group& group, bool accepted) {
    InviteMessage answer;
    answer.Sender = ChatManager::UserName();
    answer.Type = static_cast<int>(ChatMessageType::Invite);
    answer.Message = ChatManager::UserName() + (accepted ? " accepted your group request" : " rejected your group request");
    answer.group = group;
    answer.Accept = accepted;
    answer.Reject = !accepted;
    // One private message goes to each listed member, so a group of three gets three. SendTo
    // refreshes the sender and time each time, and a failure for one member does not stop the
    // others.
    for (const auto& member : group.Members) SendTo(member, answer);
}

} // namespace chat_requests

void ChatManager::OnInviteGroupAccepted() {
    if (!pendingInvite) return;
    Group group = pendingInvite->group;
    chat_requests::WithGroups([&](GroupsManager& g) { g.AddGroup(group); });
    // The record as stored: the player among its members.
    const std::string own = ConfigFile::UserId();
    // With members A and B and the player C, the answer lists A, B and C and is sent to all three.
    // A player already listed is not added twice.
    if (std::find(group.Members.begin(), group.Members.end(), own) == group.Members.end()) group.Members.push_back(own);
    chat_requests::AnswerInvite(group, true);
}

void ChatManager::OnInviteGroupRejected() {
    if (!pendingInvite) return;
    const Group group = pendingInvite->group;
    chat_requests::WithGroups([&](GroupsManager& g) { g.RemoveGroup(group); });
    chat_requests::AnswerInvite(group, false);
}

void ChatManager::AddGroupCallBack(const std::string& groupId) {
    // A group's channel is named by its id. This bypasses JoinChannel, so RequestedChannels is
    // unchanged, but JoinedChannels still gets the name when the service confirms.
    if (platform::ChatClient* service = Service()) service->Subscribe({groupId}, HistoryLengthToFetch);
}

void ChatManager::RemoveGroupCallBack(const std::string& groupId) {
    if (platform::ChatClient* service = Service()) service->Unsubscribe({groupId});
}

// Reads the service's own channel, not chatMsgs, so lines that TakeBatch dropped or the cache has
// shed can still be in the report. Without the channel the result is ""; a channel with no lines
// gives "[]", so DoReport still sends.
std::string ChatManager::ReportContent(const std::string& channelName) const {
    const platform::ChatChannel* channel = channelName.empty() ? nullptr : GetChannelByName(channelName);
    if (!channel) return {};
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const auto& object : channel->Messages) {
        const auto* line = dynamic_cast<const MessageClass*>(object.get());
        if (!line || !line->GetIsLoaded()) continue;   // still on the worker: its fields are not ours yet
        const ChatBytes bytes = line->Serialize();
        // The last argument turns exceptions off: a record that is not valid JSON comes back
        // discarded and is left out instead of ending the report.
        auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!json.is_discarded()) lines.push_back(std::move(json));
    }
    // Player text may hold broken UTF-8, on which dump throws by default; with this handler the
    // bad bytes are replaced and the report still goes out.
    return lines.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ChatManager::DoReport(const std::string& senderId, const std::string& text) {
    Debug::Log("report : " + senderId);
    const std::string content = ReportContent(selectedChannel);
    if (content.empty()) {
        Debug::LogWarning("ChatManager : no report sent; the chat holds no channel \"" + selectedChannel + "\"");
        return false;
    }
    DriftClubManager* clubs = DriftClubManager::instance();
    if (!clubs) {
        Debug::LogWarning("ChatManager : no report sent; the club service is not running");
        return false;
    }
    clubs->Report(ConfigFile::UserId(), ReportType::REPORT_CHAT_CONTENT, senderId, "", "", content, text);
    return true;
}

void ChatManager::DoChallenge(const std::string& receiverId, const std::string& /*receiverName*/) {
    Debug::Log("challenge : " + receiverId);
    NetworkLobby::Challenge(chatpayload::InboxIdOf(receiverId));   // the invitation goes through the inbox
}

void ChatManager::DoInvite(const std::string& receiverId, const std::string& receiverName) {
    const std::string room = GameRoomService::CurrentRoomName();
    if (room.empty()) {
        Debug::LogWarning("ChatManager : no invitation sent; the player is in no network room");
        return;
    }
    // The invitation is public: it is published to the shown channel, and ReceiverId tells the
    // clients there whom it is for. It does not pass through DoSend, so neither the repeat rule
    // nor the word filter applies.
    ChatMessageV2 invite;
    invite.SenderId = OwnId();
    invite.SenderName = UserName();
    invite.Message = std::string("Invite");
    invite.Type = static_cast<int>(ChatMessageType::Invite);
    invite.Time = std::to_string(NetworkLobby::ServerTime());
    invite.ReceiverId = receiverId;
    invite.ReceiverName = receiverName;
    invite.RoomName = room;
    auto* service = Service();
    if (!service || selectedChannel.empty()) return;
    service->PublishMessage(selectedChannel, invite);
    // Puts the invited player on the chat's friend list, so that their status is reported from now
    // on.
    service->AddFriends({receiverId});
}

// These values are static and outlive the manager object, so one test would otherwise hand them on
// to the next.
void ChatManager::ResetForTests() {
    enableChat = showChat = true;
    MyCountry.clear();
    RequestedChannels.clear();
    LeftChannels.clear();
    OnStatusUpdateCallBack.clear();
    ServiceHostForTests.clear();
    selectedChannel.clear();
    Instance = nullptr;
}
