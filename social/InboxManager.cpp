/*
 * Keeps the player's contacts, messages, news and invitations in step with a chat server over one
 * web socket. The socket's callbacks only record text, errors and state in shared_; OnFrame picks
 * these up, handles at most one received frame per call and raises the events that the inbox pages
 * listen to. A session runs in order: the socket opens, a pong proves it alive, SendLogin goes
 * out, IMWelcome empties the lists, and the friend list then triggers the requests for messages
 * and news. Saving is put off through the saveMessage and saveNews flags, which OnFrame acts on
 * after the frame is handled. The outgoing actions build a record and hand it to PostToSocket,
 * which drops what it cannot send.
 */
#include "social/InboxManager.h"

#include <algorithm>
#include <charconv>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/WebRequest.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/RoomJoiner.h"
#include "platform/GamesPlatform.h"
#include "social/GiftingPage.h"
#include "social/InboxUIHandler.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

engine::Ref<InboxManager> InboxManager::instance_;

namespace {

// The type text is given by hand and not derived from R, so each caller must keep the two
// matching; HandleFrame picks the record to read by the same kind of name.
template <class R>
std::string Frame(const std::string& type, const R& record) {
    return IMFrame::Make(type, WriteIMRecord(record));
}

// An unreadable record is logged here and comes back as nullopt, so callers only have to skip the
// frame.
template <class R>
std::optional<R> ReadFrameRecord(const std::string& type, const std::string& text) {
    auto record = ReadIMRecord<R>(text);
    if (!record) Debug::LogError("Inbox : dropped an unreadable \"" + type + "\" frame");
    return record;
}

// Text made only of whitespace gives "", which callers take as nothing to send. For "  hi \n"
// first is 2 and last is 3, so substr(2, 2) gives "hi".
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(first, last - first + 1);
}

// rfind with start 0 can match only at the front, so the rest of the text is not searched. An
// absent text never matches; an empty prefix matches any text that is present.
bool BeginsWith(const Text& text, const std::string& prefix) { return text && text->rfind(prefix, 0) == 0; }

} // namespace

// ---- lookup and lifecycle

InboxManager* InboxManager::instance() {
    // The scene is searched only while no manager is known, which covers calls made before
    // OnCreate has set instance_.
    if (!instance_) instance_ = engine::FindObjectOfType<InboxManager>();
    return instance_.get();
}

// Does no search, so unlike instance() it can give null while a manager exists that has not
// registered yet. Callers must check.
InboxManager* InboxManager::Current() { return instance_.get(); }

InboxManager::~InboxManager() {
    if (socket_) socket_->Detach();
}

void InboxManager::OnCreate() { instance_ = this; }

void InboxManager::OnStart() {
    // This subscription lasts until OnDestroyed, while the room ones end in OnDeactivated, so a
    // sign-in is still noticed when the object is disabled.
    signInToken_ = NetworkChecker::SignInCallBack.Subscribe([this] { OnSignIn(); });
    lastAllMsgsTime = PlayerPrefsWrapper::GetString("LastAllMsgsTime", "0");
    LoadNotificationSound();
    ConnectSocket();
}

// A chosen sound that fails to load leaves notifClip as it was; defaultClip is used only when the
// player has chosen nothing.
void InboxManager::LoadNotificationSound() {
    const std::string chosen = PlayerPrefsWrapper::GetString("InboxNotificationSound", "");
    if (!chosen.empty()) {
        if (auto clip = engine::Resources::Load<engine::AudioClip>("InboxSounds/" + chosen)) notifClip = clip;
    } else if (defaultClip) {
        notifClip = defaultClip;
    }
}

void InboxManager::OnActivated() {
    roomJoinedToken_ = GameRoomService::RoomJoined.Subscribe([this](const std::string& room) { OnRoomJoined(room); });
    roomLeftToken_ = GameRoomService::RoomLeft.Subscribe([this] { OnRoomLeft(); });
}

void InboxManager::OnDeactivated() {
    Debug::Log("InboxManager disabled");
    // The next news request after a disable therefore starts from "0" again, unless newer news
    // moves the time on first.
    lastAllNewsTime = "0";
    roomJoinedToken_.Reset();
    roomLeftToken_.Reset();
}

void InboxManager::OnDestroyed() {
    Debug::Log("InboxManager destroyed");
    if (socket_) {
        socket_->Detach();
        socket_->Close();
        // A close that takes too long is only logged; the teardown goes on either way.
        if (!socket_->WaitClosed()) Debug::LogError("Inbox : the socket did not close in time");
    }
    signInToken_.Reset();
    // Another manager may have taken the slot in its own OnCreate, and clearing it blindly would
    // lose that one.
    if (instance_.get() == this) instance_ = nullptr;
}

// ---- queries

std::int64_t InboxManager::LocalSeconds() { return engine::WallClock::Now().ticks / engine::DateTime::TicksPerSecond; }

// nullopt means no socket has been made yet, which differs from a socket that is Closed.
std::optional<engine::WebSocketState> InboxManager::SocketState() const {
    if (!socket_) return std::nullopt;
    return socket_->state();
}

// onOpen and onError write the port under this mutex, so it is read under the lock and returned as
// a copy.
std::string InboxManager::WorkingPort() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->workingPort;
}

// An open socket is not enough: the last pong must be at most kAliveSeconds old, and one of
// exactly that age still counts. Login, sending and ConnectionCheck all rely on this test.
bool InboxManager::IsAlive() const {
    return socket_ && socket_->state() == engine::WebSocketState::Open && LocalSeconds() - shared_->pongTime <= kAliveSeconds;
}

bool InboxManager::authenticated() { return platform::GamesPlatform::IsSignedIn() && !ConfigFile::UserToken().empty(); }

int InboxManager::totalRequestsCount() const { return static_cast<int>(GetAllFriendRequests().size()); }

// Muted and blocked contacts do not count. SaveMessages applies the same rule when it decides on
// the animation, so change both together.
int InboxManager::totalUnreadMsgsCount() const {
    int sum = 0;
    for (auto& f : *allIMFriends)
        if (!f->isMute && !f->isBlocked()) sum += f->UnReadMessageCount();
    return sum;
}

int InboxManager::totalUnreadNewsCount() const {
    return static_cast<int>(std::count_if(latestNews->begin(), latestNews->end(), [](const News& n) { return !n->read; }));
}

InboxManager::FriendList InboxManager::GetAllFriendRequests() const {
    FriendList out;
    for (auto& f : *allIMFriends)
        if (f->status == STATUS_RECEIVE_REQUEST) out.push_back(f);
    // Latest read time first; requests with equal times keep their order from allIMFriends.
    std::stable_sort(out.begin(), out.end(), [](const Friend& a, const Friend& b) { return a->readTimeInLong() > b->readTimeInLong(); });
    return out;
}

InboxManager::Friend InboxManager::GetFriendById(const std::string& id) const {
    const int i = GetFriendIndexById(id);
    return i < 0 ? nullptr : (*allIMFriends)[static_cast<std::size_t>(i)];
}

// A contact without an id equals no text, not even "", so it is never found here. The result is an
// index into the current list and goes stale when IMWelcome replaces that list.
int InboxManager::GetFriendIndexById(const std::string& id) const {
    for (std::size_t i = 0; i < allIMFriends->size(); ++i)
        if ((*allIMFriends)[i]->friendID == id) return static_cast<int>(i);
    return -1;
}

// The stored history comes first, then the messages received since the last SaveMessages. The
// player's own messages are matched through their addressee, the others through their sender. An
// id that is not a contact still gets its new messages.
std::vector<IMMessage> InboxManager::GetUserMessages(const std::string& userId) const {
    std::vector<IMMessage> out;
    if (auto f = GetFriendById(userId)) out = f->LoadOldMessages();
    for (auto& m : *allNewMessages)
        if (m.to == userId || m.userID == userId) out.push_back(m);
    return out;
}

std::vector<IMMessage> InboxManager::GetUserMessagesInDuration(const std::string& userId, const std::string& from,
                                                              const std::string& to) const {
    const auto lo = ParseIMTime(from);
    const auto hi = ParseIMTime(to);
    std::vector<IMMessage> out;
    // The range leaves out its start and includes its end: from 100 to 200, a message at 100 is
    // skipped and one at 200 is kept. SaveMessages passes the last written time as the start, so
    // that message is not written twice.
    for (auto& m : GetUserMessages(userId))
        if (m.timeInLong() > lo && m.timeInLong() <= hi) out.push_back(m);
    return out;
}

std::optional<IMMessage> InboxManager::GetUserLastMessage(const std::string& userId) const {
    const auto msgs = GetUserMessages(userId);
    // Copied out because msgs is local to this call.
    if (const IMMessage* m = IMResponeFriend::Newest(msgs)) return *m;
    return std::nullopt;
}

// ---- connection

std::vector<std::string> InboxManager::PortList() {
    auto configured = ConfigFile::IMPorts();
    return configured.empty() ? Ports : configured;
}

// Works only when there is no socket or the old one is Closed. Signed out, offline or without
// ports it returns quietly, and ConnectionCheck tries again later.
void InboxManager::ConnectSocket() {
    if (socket_ && socket_->state() != engine::WebSocketState::Closed) {
        Debug::LogError("please close socket before connect");
        return;
    }
    const std::vector<std::string> ports = PortList();
    if (!authenticated() || !NetworkChecker::CheckInternetConnection() || ports.empty()) return;
    // A port that has opened before is used again until an error clears it. Otherwise the ports
    // are tried in turn: with three ports and portId 2, ports[2] is used and portId becomes (2 +
    // 1) % 3 = 0.
    std::string port = WorkingPort();
    if (port.empty()) {
        // The configured list can be shorter than at the last attempt, which would leave portId
        // past its end.
        if (portId >= static_cast<int>(ports.size())) portId = 0;
        port = ports[static_cast<std::size_t>(portId)];
        portId = (portId + 1) % static_cast<int>(ports.size());
    }
    const std::string url = "ws://" + ConfigFile::IM_DOMAIN() + ":" + port + "/" + ConfigFile::im_page + "/im";
    Debug::Log("Socket connecting to url : " + url);

    engine::WebSocketCallbacks cb;
    // The callbacks hold shared_ and not this object, and they only take notes. Events are thus
    // raised from OnFrame and never from inside a socket callback.
    auto shared = shared_;
    cb.onMessage = [shared](engine::WebSocketMessageKind kind, const std::string& text) {
        std::lock_guard lock(shared->mutex);
        shared->receivedMessages.emplace_back(kind, text);
    };
    cb.onOpen = [shared, port] {
        Debug::Log("WS Open");
        std::lock_guard lock(shared->mutex);
        shared->socketOpen = true;
        if (shared->workingPort.empty()) shared->workingPort = port;
    };
    cb.onPong = [shared] { shared->pongTime = LocalSeconds(); };
    cb.onClose = [] { Debug::Log("WS Close"); };
    cb.onError = [shared](const std::string& message) {
        Debug::LogError("WS Error : " + message);
        std::lock_guard lock(shared->mutex);
        // Forgetting the port makes the next ConnectSocket move on to the next one in the list.
        shared->workingPort.clear();
        shared->errors.push_back(message);
    };
    // The assignment below destroys the old socket, so it is detached first.
    if (socket_) socket_->Detach();
    socket_ = std::make_unique<engine::WebSocket>(url, std::move(cb), SocketSettings);
    socket_->Connect();
}

// Only starts the close. A caller that wants a new connection must wait for the Closed state,
// which StartReconnect does.
void InboxManager::CloseSocket() {
    if (!socket_) return;
    const auto s = socket_->state();
    if (s == engine::WebSocketState::Open || s == engine::WebSocketState::Connecting) socket_->Close();
}

void InboxManager::StartReconnect() {
    // Only one routine may wait for the old socket; two would both see it close and both call
    // ConnectSocket.
    if (reconnect_) StopRoutine(reconnect_);
    reconnect_ = StartRoutine(reconnect());
}

engine::Routine InboxManager::reconnect() {
    while (socket_ && socket_->state() != engine::WebSocketState::Closed) co_await engine::NextFrame();
    // Reached once the old socket is Closed, since ConnectSocket refuses any other state. The wait
    // has no time limit of its own.
    Debug::Log("WEBSOCKET IS NOT ALIVE... RECONNECTING...");
    ConnectSocket();
}

// A sign-in while already connected drops the connection, so that a new login goes out with the
// current user's id and token.
void InboxManager::OnSignIn() {
    Debug::Log("InboxUIHandler -> OnSignIn");
    if (!authenticated()) return OnLogout();
    if (!socket_) return ConnectSocket();
    CloseSocket();
    StartReconnect();
}

// The contact, message and news lists stay filled; they are replaced at the next IMWelcome.
void InboxManager::OnLogout() {
    Debug::Log("InboxUIHandler -> OnLogout");
    CloseSocket();
}

void InboxManager::OnFrame() {
    const std::int64_t now = LocalSeconds();
    if (socket_ && socket_->state() == engine::WebSocketState::Open && now - pingTime > kPingAfterSeconds) {
        pingTime = now;
        socket_->Ping();
    }
    // socketOpen stays set until a recent pong makes IsAlive true, because PostToSocket would
    // refuse the login before that. Clearing it first gives one login per opened connection.
    if (shared_->socketOpen && IsAlive()) {
        shared_->socketOpen = false;
        SendLogin();
    }
    // The errors are taken out under the lock but raised after it is released, so a listener may
    // call WorkingPort, which locks the same mutex.
    std::vector<std::string> errors;
    {
        std::lock_guard lock(shared_->mutex);
        errors.swap(shared_->errors);
    }
    for (auto& e : errors) OnSocketError.Raise(e);
    checkIncomingMessages();
    // Runs right after the frame was handled, so state still belongs to the record that set the
    // flag. Only a received friend request plays the animation.
    if (updateNotif) {
        updateNotif = false;
        SetInboxNotification(state == STATUS_RECEIVE_REQUEST);
    }
    // Messages go first; when both saves are due, the news waits for a later frame.
    if (saveMessage) SaveMessages();
    else if (saveNews) SaveNews();
    ConnectionCheck();
}

// Does its work once per kCheckSeconds. It makes the first connection when OnStart could not, for
// example before sign-in, and replaces a socket that has stopped answering.
void InboxManager::ConnectionCheck() {
    elapsed += engine::Time::deltaTime();
    if (elapsed < kCheckSeconds) return;
    elapsed = 0.0f;
    if (!socket_) return ConnectSocket();
    if (!IsAlive() && NetworkChecker::CheckInternetConnection() && authenticated()) {
        CloseSocket();
        StartReconnect();
    }
}

void InboxManager::SendLogin() {
    IMLogin login;
    login.userID = ConfigFile::UserId();
    const std::string name = PlayerPrefsWrapper::GetString("playerName", "");
    // The guest name is not stored, so the next login may draw another number.
    login.name = name.empty() ? "guest" + std::to_string(engine::Random::Range(0, 999)) : name;
    login.token = ConfigFile::UserToken();
    login.bundle = GameConfig::bundleIdentifier();
    PostToSocket(Frame("IMLogin", login));
}

// The single way out for frames. Nothing is queued or reported back: without a socket or sign-in
// the frame is dropped silently, offline the player gets a dialog, and on a connection that is not
// alive OnSocketError is raised with "failed".
void InboxManager::PostToSocket(const std::string& frame) {
    if (!socket_ || frame.empty() || !authenticated()) return;
    if (!NetworkChecker::CheckInternetConnection()) {
        GuiManager::ShowConnectThenTryAgain(nullptr);
        return;
    }
    // Only the log gets the redacted text; the socket gets the frame unchanged.
    const std::string logged = RedactFrame(frame);
    Debug::Log("PostToSocket : " + logged);
    if (IsAlive()) {
        socket_->SendText(frame);
    } else {
        Debug::LogError("Post Socket failed : " + logged);
        OnSocketError.Raise("failed");
    }
}

// ---- incoming frames

void InboxManager::checkIncomingMessages() {
    // Takes one entry per call, oldest first, so a backlog of 10 needs 10 calls of OnFrame. The
    // entry is moved out under the lock and handled after it, so the socket's callback does not
    // wait for the handling.
    std::optional<std::pair<engine::WebSocketMessageKind, std::string>> entry;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->receivedMessages.empty()) {
            entry = std::move(shared_->receivedMessages.front());
            shared_->receivedMessages.pop_front();
        }
    }
    if (!entry) return;
    if (entry->first != engine::WebSocketMessageKind::Text) {
        Debug::LogWarning("Inbox : dropped a binary message of " + std::to_string(entry->second.size()) + " bytes");
        return;
    }
    HandleFrame(entry->second);
}

// Chooses the handler by the frame's type. A type not named here is ignored without a log line,
// and an unreadable record leaves the lists unchanged.
void InboxManager::HandleFrame(const std::string& text) {
    Debug::Log("WS OnMessage: " + RedactFrame(text));
    auto frame = IMFrame::Split(text);
    if (!frame) {
        Debug::LogError("Inbox : dropped a frame without a record");
        return;
    }
    const std::string& type = frame->type;
    const std::string& body = frame->record;
    if (type == "IMWelcome") {
        OnWelcome(body);
    } else if (type == "IMUserInfo") {
        if (auto r = ReadFrameRecord<IMUserInfo>(type, body)) pushState = r->notification_setting;
    } else if (type == "IMResponeFriends") {
        auto r = ReadFrameRecord<IMResponeFriends>(type, body);
        if (!r) return;
        FriendList list;
        for (auto& f : r->friends) list.push_back(std::make_shared<IMResponeFriend>(std::move(f)));
        // The contacts must be in place before messages are requested: SaveMessages files messages
        // by contact and then clears them all, so those without a contact would not be stored.
        ReceiveIMFriends(list);
        Debug::Log("Requesting messages from : " + lastAllMsgsTime);
        RequestIMessages(lastAllMsgsTime);
        Debug::Log("Requesting news from : " + lastAllNewsTime);
        RequestINews(lastAllNewsTime);
    } else if (type == "IMResponeFriend") {
        if (auto r = ReadFrameRecord<IMResponeFriend>(type, body)) ReceiveIMFriends({std::make_shared<IMResponeFriend>(std::move(*r))});
    } else if (type == "IMResponeMessages") {
        auto r = ReadFrameRecord<IMResponeMessages>(type, body);
        if (!r) return;
        ReceiveIMessages(r->messages);
        // Marks this batch as catching up, so the save that follows updates the count without the
        // animation. A single live IMMessage sets the flag to false and may animate.
        firstNotification = true;
    } else if (type == "IMMessage") {
        auto r = ReadFrameRecord<IMMessage>(type, body);
        if (!r) return;
        ReceiveIMessages(std::vector<IMMessage>{*r});
        firstNotification = false;
    } else if (type == "IMFriendOnline") {
        auto r = ReadFrameRecord<IMFriendOnline>(type, body);
        if (!r) return;
        // The contact is updated before the event, so listeners that read it see the new value.
        // The event is raised even when the contact is unknown.
        if (auto f = GetFriendById(r->friendID.value_or(""))) f->isOnline = r->isOnline;
        OnReceiveIMFriendOnline.Raise(*r);
    } else if (type == "IMFriendStatus") {
        if (auto r = ReadFrameRecord<IMFriendStatus>(type, body)) ReceiveIMFriendStatus(*r);
    } else if (type == "IMFriendMute") {
        auto r = ReadFrameRecord<IMFriendMute>(type, body);
        if (!r) return;
        if (auto f = GetFriendById(r->friendID.value_or(""))) f->isMute = r->isMute;
        OnReceiveIMFriendMute.Raise(*r);
    } else if (type == "IMFriendRoomStatus") {
        auto r = ReadFrameRecord<IMFriendRoomStatus>(type, body);
        if (!r) return;
        if (auto f = GetFriendById(r->friendID.value_or(""))) f->roomID = r->roomID;
        OnReceiveIMFriendRoomStatus.Raise(*r);
    } else if (type == "IMResponeNews") {
        auto r = ReadFrameRecord<IMResponeNews>(type, body);
        if (!r) return;
        ReceiveIMNews(r->news);
        // The same distinction as for messages: a requested batch stays quiet, a single live item
        // may animate.
        firstNotificationNews = true;
    } else if (type == "IMUserNews") {
        auto r = ReadFrameRecord<IMNews>(type, body);
        if (!r) return;
        ReceiveIMNews(std::vector<IMNews>{*r});
        firstNotificationNews = false;
    } else if (type == "IMReplyUserSearch") {
        if (auto r = ReadFrameRecord<IMReplyUserSearch>(type, body)) OnUserSearchReply.Raise(r->users);
    } else if (type == "IMNewGiftReceivedNotification") {
        auto r = ReadFrameRecord<IMNewGiftReceivedNotification>(type, body);
        auto* page = GiftingPage::Instance();
        // Without a gifting page there is nowhere to keep the gift, so neither the list nor the
        // event is touched.
        if (r && page && r->request) {
            page->ReceiveItems.push_back(*r->request);
            OnNewGiftRecieved.Raise(true);
        }
    } else if (type == "IMInvitation") {
        if (auto r = ReadFrameRecord<IMInvitation>(type, body)) {
            OnReceiveIMInvitation.Raise(*r);
            ReceiveInvitation(body, r->senderId, r->senderName, r->roomId, r->roomPassword);
        }
    } else if (type == "IMClubInvitation") {
        // Club invitations share the confirmation dialog but, unlike IMInvitation, raise no event
        // of their own.
        if (auto r = ReadFrameRecord<IMClubInvitation>(type, body))
            ReceiveInvitation(body, r->senderId, r->senderName, r->roomId, r->roomPassword);
    } else if (type == "IMClubJoinRequests") {
        auto r = ReadFrameRecord<ClubJoinRequestReply>(type, body);
        if (!r) return;
        // A list that is absent is refused, while an empty one passes and still raises the event.
        if (!r->list) {
            Debug::LogError("Inbox : dropped club join requests without a list");
            return;
        }
        clubJoinRequests.insert(clubJoinRequests.end(), r->list->begin(), r->list->end());
        OnNewClubRequestRecieved.Raise();
    }
}

void InboxManager::OnWelcome(const std::string& body) {
    auto r = ReadFrameRecord<IMWelcome>("IMWelcome", body);
    if (!r) return;
    // New lists are made instead of clearing the old ones, so whoever still holds an old pointer
    // keeps its contents.
    allNewMessages = std::make_shared<std::vector<IMMessage>>();
    allIMFriends = std::make_shared<FriendList>();
    latestNews = std::make_shared<NewsList>();
    lastAllNewsTime = "0";
    // Goes back to the last saved time, from which HandleFrame requests messages once the friends
    // have arrived.
    lastAllMsgsTime = PlayerPrefsWrapper::GetString("LastAllMsgsTime", "0");
    if (!PushToken.empty()) {
        IMDevicePushToken token;
        token.deviceID = ConfigFile::deviceUniqueIdentifier();
        token.deviceToken = PushToken;
        PostToSocket(Frame("IMDevicePushToken", token));
    }
    // When the CurrentRoomName hook is set its answer is final, even if empty. Otherwise the room
    // from the last OnRoomJoined is used, then the service's own. Announcing it here restores the
    // room status after a reconnect.
    const std::string room = CurrentRoomName      ? CurrentRoomName()
                             : !roomName_.empty() ? roomName_
                                                  : GameRoomService::CurrentRoomName();
    if (!room.empty()) {
        IMFriendRoomStatus status;
        status.friendID = ConfigFile::UserId();
        status.roomID = room;
        PostToSocket(Frame("IMFriendRoomStatus", status));
    }
    std::int64_t time = 0;
    // value_or makes a temporary string, which this reference keeps alive to the end of the
    // function, so the pointers into it stay valid.
    const std::string& t = r->time.value_or("");
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, time);
    // The whole text must be a number: "1700" passes, while "17x" stops at the x and leaves ptr
    // short of end.
    if (t.empty() || ec != std::errc() || ptr != end) {
        Debug::LogError("Inbox : the welcome's time is not a number");
        return;
    }
    ServerTime = time;
    clubJoinRequests.clear();
}

// A missing list is refused. An empty one still raises the event, so listeners learn that the
// answer came, but it moves no time and asks for no save.
void InboxManager::ReceiveIMessages(const std::optional<std::vector<IMMessage>>& list) {
    if (!list) {
        Debug::LogError("Inbox : refused a message list that is missing");
        return;
    }
    allNewMessages->insert(allNewMessages->end(), list->begin(), list->end());
    OnReceiveIMMessages.Raise(*list);
    if (list->empty()) return;
    std::string newest;
    for (auto& m : *list) {
        const std::string t = m.time.value_or("");
        // The times are compared as text, which follows time order only when the stamps share one
        // fixed-width format.
        if (newest.empty() || t > newest) newest = t;
    }
    lastAllMsgsTime = newest;
    // The writing is left to OnFrame, which calls SaveMessages after this frame is handled.
    saveMessage = true;
}

void InboxManager::ReceiveIMFriends(const FriendList& list) {
    if (list.empty()) return;
    // A contact whose id is already listed keeps its existing object. Listeners get the received
    // list, including such contacts.
    for (auto& f : list)
        if (GetFriendIndexById(f->friendID.value_or("")) < 0) allIMFriends->push_back(f);
    OnReceiveIMFriends.Raise(list);
}

void InboxManager::ReceiveIMFriendStatus(const IMFriendStatus& record) {
    const std::string id = record.friendID.value_or("");
    auto f = GetFriendById(id);
    if (!f) {
        Debug::LogError("STRANGE : Receive status of " + id + " while its not in my friends list...!!!!");
        return;
    }
    f->status = record.status;
    // The contact is already listed, so this adds nothing; it serves to raise OnReceiveIMFriends
    // and let the lists redraw.
    ReceiveIMFriends({f});
    state = record.status;
    if (record.status != STATUS_STRANGER && record.status != STATUS_IGNORED) updateNotif = true;
}

void InboxManager::ReceiveIMNews(const std::optional<std::vector<IMNews>>& list) {
    if (!list) {
        Debug::LogError("Inbox : refused a news list that is missing");
        return;
    }
    NewsList received;
    for (auto& n : *list) received.push_back(std::make_shared<IMNews>(n));
    latestNews->insert(latestNews->end(), received.begin(), received.end());
    // Listeners get all news of the session, not just the new items, unlike the message event,
    // which carries only the received batch.
    OnReceiveIMNews.Raise(*latestNews);
    if (received.empty()) return;
    // Only the local copy is sorted, to find the newest time; latestNews keeps the order of
    // arrival.
    std::stable_sort(received.begin(), received.end(),
                     [](const News& a, const News& b) { return a->creationTimeInLong() > b->creationTimeInLong(); });
    lastAllNewsTime = received.front()->createTime.value_or("0");
    saveNews = true;
}

void InboxManager::ReceiveInvitation(const std::string& recordText, const Text& senderId, const Text& senderName,
                                     const Text& roomId, const Text& roomPassword) {
    // RedactFrame works on a whole frame, so a two-character type prefix is put in front of the
    // bare record and cut off again.
    Debug::Log("INVITATION RECIEVED : " + RedactFrame("x:" + recordText).substr(2));
    // Only a known contact can be blocked, so an invitation from a stranger still reaches the
    // dialog.
    if (auto f = GetFriendById(senderId.value_or("")); f && f->isBlocked()) {
        Debug::Log("Inbox : dropped an invitation from a blocked contact");
        return;
    }
    const std::string room = roomId.value_or("");
    const std::string password = roomPassword.value_or("");
    // One confirmation at a time: the newest invitation takes the place of the one shown.
    static engine::Ref<engine::GameObject> shown;
    if (shown) {
        Debug::Log("Inbox : an invitation replaced the one shown");
        engine::DestroyImmediate(shown.get());
    }
    // The button keeps its own copies of room and password, because the record is gone by the time
    // the player presses it.
    shown = GuiManager::RoomJoinConfirmation(senderName.value_or(""), [room, password] { RoomJoiner::Join(room, password); }, [] {});
}

// ---- saves

void InboxManager::SaveMessages() {
    // An empty time is not written, so the last stored one survives.
    if (!lastAllMsgsTime.empty()) PlayerPrefsWrapper::SetString("LastAllMsgsTime", lastAllMsgsTime);
    saveMessage = false;
    int sum = 0;
    for (auto& f : *allIMFriends) {
        const std::string id = f->friendID.value_or("");
        // Picks just the messages after the last write, up to the contact's newest one.
        auto fresh = GetUserMessagesInDuration(id, f->lastWriteTime(), f->lastNewMsgTime());
        if (!f->isMute && !f->isBlocked()) sum += f->UnReadMessageCount();
        if (!fresh.empty()) f->SaveNewMessages(fresh);
    }
    std::optional<IMMessage> last;
    // Copied before allNewMessages is cleared below; the animation rule needs the sender of the
    // newest message.
    if (!allNewMessages->empty()) last = allNewMessages->back();
    bool outside = true;
    bool own = false;
    if (last) {
        auto* ui = InboxUIHandler::instance();
        const std::string open = ui && ui->chatRoom ? ui->chatRoom->currentChatUserId : "";
        // A message from the contact whose chat is open is already in view and should not animate.
        if (!open.empty()) outside = last->userID != open;
        own = IMResponeFriend::IsOwnMessage(*last);
    }
    // Must come after the loop, since GetUserMessagesInDuration reads this list for each contact.
    allNewMessages->clear();
    if (OnNewNotification.ListenerCount() > 0) {
        bool anim = false;
        if (firstNotification) firstNotification = false;
        else anim = sum != 0 && !own && outside;
        OnNewNotification.Raise(totalNotificationCount(), anim);
    }
    // Raised again after the save so that the contact lists can show the new counts and previews.
    if (OnReceiveIMFriends.ListenerCount() > 0) OnReceiveIMFriends.Raise(*allIMFriends);
}

void InboxManager::SaveNews() {
    if (!lastAllNewsTime.empty()) PlayerPrefsWrapper::SetString("LastAllNewsTime", lastAllNewsTime);
    saveNews = false;
    // Leaving here keeps firstNotificationNews set, so the quiet first update is still due when a
    // listener appears.
    if (OnNewNotification.ListenerCount() == 0) return;
    bool anim = false;
    if (firstNotificationNews) firstNotificationNews = false;
    else anim = totalUnreadNewsCount() > 0;
    OnNewNotification.Raise(totalNotificationCount(), anim);
}

// ---- actions

void InboxManager::RequestIMessages(const std::string& from) {
    IMRequestMessages r;
    r.from = from;
    PostToSocket(Frame("IMRequestMessages", r));
}

void InboxManager::RequestINews(const std::string& from) {
    IMRequestNews r;
    r.from = from;
    PostToSocket(Frame("IMRequestNews", r));
}

void InboxManager::SendIMessage(const std::string& toId, const std::string& toName, const std::string& message) {
    std::string text = Trim(message);
    // Trim has already removed the line breaks at the ends, so this changes only inner ones:
    // "hi\nyou\n" is sent as "hi you".
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.empty()) return;
    IMMessage m;
    m.name = PlayerPrefsWrapper::GetString("playerName", "");
    m.to = toId;
    m.toName = toName;
    m.message = text;
    // Nothing is added to the local lists here; they are filled by received frames.
    PostToSocket(Frame("IMMessage", m));
}

void InboxManager::SendIMInvitation(const std::string& toId, const std::string& toName, const std::string& roomId,
                                    const std::string& roomPassword) {
    const std::string room = Trim(roomId);
    // An invitation without a room is dropped silently, as the receiver could not join anything.
    if (room.empty()) return;
    IMInvitation r;
    r.senderId = ConfigFile::UserId();
    r.senderName = PlayerPrefsWrapper::GetString("playerName", "");
    r.recieverId = toId;
    r.recieverName = toName;
    r.roomId = room;
    r.roomPassword = roomPassword;
    PostToSocket(Frame("IMInvitation", r));
}

void InboxManager::SendIMClubInvitation(const std::string& toId, const std::string& toName, const std::string& roomId,
                                        const std::string& roomPassword) {
    const std::string room = Trim(roomId);
    if (room.empty()) return;
    int club = 0;
    const char* end = toId.data() + toId.size();
    auto [ptr, ec] = std::from_chars(toId.data(), end, club);
    // The club id must be a whole int: "42" passes, "42a" leaves ptr at the a, and a number too
    // large for int sets ec.
    if (toId.empty() || ec != std::errc() || ptr != end) {
        Debug::LogError("Inbox : a club invitation needs a numeric club id, not \"" + toId + "\"");
        return;
    }
    IMClubInvitation r;
    r.senderId = ConfigFile::UserId();
    r.senderName = PlayerPrefsWrapper::GetString("playerName", "");
    r.recieverId = club;
    r.recieverName = toName;
    r.roomId = room;
    r.roomPassword = roomPassword;
    PostToSocket(Frame("IMClubInvitation", r));
}

void InboxManager::RequestFriendStatus(const std::string& friendId, int status) {
    IMRequestFriendStatus r;
    r.friendID = friendId;
    r.status = status;
    PostToSocket(Frame("IMRequestFriendStatus", r));
}

// Asks the server for the stranger status and removes the local data. The contact stays in
// allIMFriends, and its status changes only when an IMFriendStatus frame arrives.
void InboxManager::DeleteFriend(const std::string& friendId) {
    RequestFriendStatus(friendId, STATUS_STRANGER);
    if (auto f = GetFriendById(friendId)) f->RemoveLocalData();
}

// The local isMute is not touched; HandleFrame sets it when an IMFriendMute frame comes in.
void InboxManager::MuteFriend(const std::string& friendId, bool mute) {
    IMFriendMute r;
    r.friendID = friendId;
    r.isMute = mute;
    PostToSocket(Frame("IMFriendMute", r));
}

void InboxManager::DeleteFriendChat(const std::string& friendId, const std::string& time) {
    IMFriendMessagesDelete r;
    r.friendID = friendId;
    r.deleteTime = time;
    PostToSocket(Frame("IMFriendMessagesDelete", r));
    if (auto f = GetFriendById(friendId)) f->RemoveLocalData();
}

void InboxManager::MarkAsRead(const std::string& friendId) {
    if (friendId.empty()) {
        Debug::LogError("Inbox : MarkAsRead needs a contact id");
        return;
    }
    auto f = GetFriendById(friendId);
    if (!f) return;
    // Taken before readTime moves forward below, because it decides whether the count shown has to
    // be refreshed.
    const int unread = f->UnReadMessageCount();
    const auto newest = GetUserLastMessage(friendId);
    const std::string last = f->lastNewMsgTime();
    IMRequestSetRead r;
    r.friendID = friendId;
    r.readTime = last;
    PostToSocket(Frame("IMRequestSetRead", r));
    if (newest)
        Debug::Log("Marking as read : Msg : " + newest->message.value_or("") + " time : " + newest->time.value_or("") +
                   " lastNewMsgTime : " + last);
    // Set before the notification is raised, so that the new total is worked out with the new read
    // time.
    f->readTime = last;
    if (unread > 0) SetInboxNotification(false);
}

void InboxManager::MarkNewsAsRead(const News& news) {
    if (!news) return;
    // Marked before the notification, so this item no longer counts as unread in the total.
    news->read = true;
    SetInboxNotification(false);
    IMUserNewsRead r;
    // News items are identified to the server by their creation time.
    r.newsID = news->createTime;
    PostToSocket(Frame("IMUserNewsRead", r));
}

void InboxManager::SetPushNotificationState(int newState) {
    // Takes effect locally at once; a later IMUserInfo frame can overwrite it with the server's
    // value.
    pushState = newState;
    IMRequestPushNotificationSetting r;
    r.state = newState;
    PostToSocket(Frame("IMRequestPushNotificationSetting", r));
}

void InboxManager::SetInboxNotification(bool playAnim) {
    if (OnNewNotification.ListenerCount() > 0) OnNewNotification.Raise(totalNotificationCount(), playAnim);
}

void InboxManager::OnRoomJoined(const std::string& roomName) {
    // Kept so that OnWelcome can announce the room again after a reconnect.
    roomName_ = roomName;
    IMFriendRoomStatus r;
    r.friendID = ConfigFile::UserId();
    r.roomID = roomName;
    PostToSocket(Frame("IMFriendRoomStatus", r));
}

void InboxManager::OnRoomLeft() {
    roomName_.clear();
    IMFriendRoomStatus r;
    r.friendID = ConfigFile::UserId();
    // An empty text, not an absent one, reports that the player is in no room.
    r.roomID = std::string();
    PostToSocket(Frame("IMFriendRoomStatus", r));
}

// ---- user search

void InboxManager::SearchUser(const std::string& text) {
    // Stops a search still under way, so its late reply cannot replace the results of the newer
    // one.
    if (search_) StopRoutine(search_);
    search_ = StartRoutine(SearchRoutine(text));
}

// The text is taken by value because the routine goes on after the caller's string may be gone.
engine::Routine InboxManager::SearchRoutine(std::string text) {
    engine::WebForm form;
    form.AddField("name", text);
    auto request = RequestManager::Get("http://" + ConfigFile::SEARCH_DOMAIN() + "/BrimhaltSearch/search.jsp", form);
    request->SetTimeout(HttpTimeoutSeconds);
    request->SetConnectTimeout(HttpTimeoutSeconds);
    co_await request->Send();
    if (!request->error().empty()) {
        // nullopt tells listeners that the search failed; an empty list means that it found
        // nobody.
        OnUserSearchReply.Raise(std::nullopt);
        co_return;
    }
    Debug::Log("SearchUser : " + request->text());
    auto reply = ReadIMRecord<IMReplyUserSearch>(request->text());
    if (!reply) {
        Debug::LogError("Inbox : the search reply is not readable");
        OnUserSearchReply.Raise(std::nullopt);
        co_return;
    }
    std::vector<IMUserSearch> kept;
    const std::string me = ConfigFile::UserId();
    for (auto& u : reply->users) {
        if (BeginsWith(u.id, me)) continue;
        // The first result for each id wins and the server's order is kept. Results without an id
        // count as equal to each other, so at most one of them stays.
        if (std::any_of(kept.begin(), kept.end(), [&](const IMUserSearch& k) { return k.id == u.id; })) continue;
        kept.push_back(u);
    }
    Debug::Log("Unique SearchUser count : " + std::to_string(kept.size()));
    OnUserSearchReply.Raise(kept);
}

// Sorts in place and returns the same list. Both groups keep their order, and null entries go with
// the offline ones: A off, B on, C off, D on becomes B, D, A, C.
InboxManager::FriendList& InboxManager::SortFriends(FriendList& list) {
    std::stable_partition(list.begin(), list.end(), [](const Friend& f) { return f && f->isOnline; });
    return list;
}
