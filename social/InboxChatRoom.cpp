/*
 * Runs a private conversation with a contact, who is kept by id and looked up in InboxManager
 * whenever the record is needed. LoadChat fills allMsgs and the labels; later message and contact
 * events set the update and statusUpdate flags, which OnFrame turns into label and button changes.
 * OnFrame also checks the connection at each interval and hands the answer to SetState. Adding,
 * deleting and blocking take two steps: a Do method asks through GuiManager, and its _Do partner
 * carries the action out. OnActivated takes the event subscriptions, and OnDeactivated drops them
 * and forgets the conversation.
 */
#include "social/InboxChatRoom.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "social/IMResponeFriend.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "social/LoadUserProfile.h"
#include "engine/SceneManager.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomJoiner.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/TypedText.h"
#include "ui/UIInputDynamic.h"

namespace {

void ChatShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetPressable(engine::GameObject* go, bool on) {
    if (!go) return;
    if (auto* b = go->GetComponent<engine::UIButton>()) b->SetIsEnabled(on);
    else if (auto* box = go->GetComponent<engine::UIBoxCollider>()) box->SetEnabled(on);
    if (auto* nav = go->GetComponent<engine::UIKeyNavigation>()) nav->SetEnabled(on);
}

// Compares fixed byte values, so the locale plays no part and the bytes of a multi-byte UTF-8
// character are not taken for blanks. A text of nothing but blanks gives an empty string.
std::string TrimBlanks(const std::string& s) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && blank(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

} // namespace

InboxChatRoom::InboxChatRoom() {
    RegisterMessage("DoSend", &InboxChatRoom::DoSend);
    RegisterMessage("DoAddFriend", &InboxChatRoom::DoAddFriend);
    RegisterMessage("_DoAddFriendOK", &InboxChatRoom::_DoAddFriendOK);
    RegisterMessage("DoDeleteFriend", &InboxChatRoom::DoDeleteFriend);
    RegisterMessage("_DoDeleteFriendOk", &InboxChatRoom::_DoDeleteFriendOk);
    RegisterMessage("DoMuteFriend", &InboxChatRoom::DoMuteFriend);
    RegisterMessage("DoBlockFriend", &InboxChatRoom::DoBlockFriend);
    RegisterMessage("_DoBlockFriendOK", &InboxChatRoom::_DoBlockFriendOK);
    RegisterMessage("DoPlay", &InboxChatRoom::DoPlay);
    RegisterMessage("DoChallenge", &InboxChatRoom::DoChallenge);
    RegisterMessage("OnClose", &InboxChatRoom::OnClose);
}

// Takes the references and the interval, but not the open contact, messages, flags or event
// tokens. The subscriptions' callbacks are bound to the object that made them, so a copy must take
// its own.
InboxChatRoom::InboxChatRoom(const InboxChatRoom& o)
    : Behaviour(o), userInput(o.userInput), connectedLabel(o.connectedLabel), notConnectedLabel(o.notConnectedLabel),
      chatNameLabel(o.chatNameLabel), sendButton(o.sendButton), addFriendButton(o.addFriendButton),
      deleteFriendButton(o.deleteFriendButton), muteFriendButton(o.muteFriendButton), blockFriendButton(o.blockFriendButton),
      playWithMeButton(o.playWithMeButton), challengeButton(o.challengeButton),
      pendingFriendRequest(o.pendingFriendRequest), profileButton(o.profileButton), lines(o.lines), interval(o.interval) {}

// Looked up afresh on each call, so callers must expect null: no chat is open, there is no client,
// or the client does not find the id.
std::shared_ptr<IMResponeFriend> InboxChatRoom::currentChatUser() const {
    if (currentChatUserId.empty()) return nullptr;
    InboxManager* client = InboxManager::instance();
    return client ? client->GetFriendById(currentChatUserId) : nullptr;
}

// Trimming comes before the cut, so leading blanks do not use up the allowance. With maxChars 4, "
// hi\nyou " is trimmed to "hi\nyou", becomes "hi you" and is cut to "hi y".
std::string InboxChatRoom::SendText(const std::string& typed, int maxChars) {
    std::string text = TrimBlanks(typed);
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (maxChars > 0) text = TypedText::FirstCharacters(text, static_cast<std::size_t>(maxChars));
    return text;
}

void InboxChatRoom::LoadChat(std::shared_ptr<IMResponeFriend> user, const std::vector<IMMessage>& iMsgs) {
    if (!user) return;
    currentChatUserId = user->friendID.value_or("");
    if (profileButton) profileButton->Setup(user);
    if (chatNameLabel) chatNameLabel->SetText(user->name.value_or(""));
    UpdateStatus();
    UpdateRoomStatus();
    // The labels are wiped here because the early return below would otherwise leave the previous
    // contact's lines in view.
    allMsgs.clear();
    ShowLines();
    if (iMsgs.empty()) {
        Debug::Log("No msgs for user : IMResponeFriend");
        return;
    }
    allMsgs = iMsgs;
    // Times compare as text, and a missing time counts as "", which sorts first. Messages with
    // equal times keep the order they came in.
    std::stable_sort(allMsgs.begin(), allMsgs.end(),
                     [](const IMMessage& a, const IMMessage& b) { return a.time.value_or("") < b.time.value_or(""); });
    Refresh();
}

void InboxChatRoom::Refresh() {
    ShowLines();
    if (currentChatUserId.empty()) return;
    if (InboxManager* client = InboxManager::instance()) client->MarkAsRead(currentChatUserId);
}

void InboxChatRoom::ShowLines() {
    const std::size_t n = lines.size();
    // With 5 labels and 3 messages, shown is 3: labels 0 and 1 are blanked and labels 2 to 4 take
    // messages 0 to 2. With 8 messages, shown is 5 and label 0 takes message 3, so the older ones
    // are left out.
    const std::size_t shown = std::min(n, allMsgs.size());
    for (std::size_t i = 0; i < n; ++i) {
        engine::UILabel* label = lines[i].get();
        if (!label) continue;
        // The newest message sits on the last line.
        const std::size_t fromBottom = n - 1 - i;
        if (fromBottom >= shown) {
            if (!label->text().empty()) label->SetText("");
            continue;
        }
        const IMMessage& m = allMsgs[allMsgs.size() - 1 - fromBottom];
        const bool own = IMResponeFriend::IsOwnMessage(m);
        label->SetText((own ? "> " : "") + m.name.value_or("") + ": " + m.message.value_or(""));
    }
}

// Runs again at each interval as well as on activation, socket errors, deletion and blocking, so
// repeating it must do no harm. The play button is left out because SetRoomJoinButtonState
// switches it by a rule of its own.
void InboxChatRoom::SetState(bool state) {
    online = state;
    if (userInput) userInput->SetEnabled(state);
    UpdateStatus();
    for (engine::GameObject* b : {sendButton.get(), addFriendButton.get(), deleteFriendButton.get(), muteFriendButton.get(),
                                  blockFriendButton.get()})
        SetPressable(b, state);
    if (profileButton) {
        profileButton->UpdateOnlineStatus();
        SetPressable(profileButton->gameObject(), state);
    }
    ChatShown(connectedLabel.get(), state);
    ChatShown(notConnectedLabel.get(), !state);
}

// The add button, the pending note and the delete button exclude one another. STATUS_STRANGER
// shows add, STATUS_SEND_REQUEST shows pending, and a status in neither group falls to delete.
// Without a contact they keep their last state.
void InboxChatRoom::UpdateStatus() {
    auto user = currentChatUser();
    if (!user) return;
    const int s = user->status;
    const bool canAdd = s == STATUS_STRANGER || s == STATUS_SEND_DENIED || s == STATUS_RECEIVE_DENIED;
    const bool pending = s == STATUS_SEND_REQUEST || s == STATUS_RECEIVE_REQUEST;
    ChatShown(addFriendButton.get(), canAdd);
    ChatShown(pendingFriendRequest.get(), pending);
    ChatShown(deleteFriendButton.get(), !canAdd && !pending);
}

bool InboxChatRoom::RoomJoinable(const IMResponeFriend& user) {
    const std::string room = user.roomID.value_or("");
    // The tests stop at the first failure, so RoomJoiner is asked only about a named room and only
    // while the active scene is a garage.
    return !room.empty() && NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name()) && RoomJoiner::IsJoinable(room, "");
}

void InboxChatRoom::UpdateRoomStatus() {
    auto user = currentChatUser();
    if (!user) return;
    SetRoomJoinButtonState(NetworkChecker::CheckInternetConnection() && user->isOnline && RoomJoinable(*user));
}

void InboxChatRoom::SetRoomJoinButtonState(bool state) { SetPressable(playWithMeButton.get(), state); }

void InboxChatRoom::DoPlay() {
    if (!NetworkChecker::CheckInternetConnection()) return;
    auto user = currentChatUser();
    // The room is read again at the press because the contact may have left it since the button
    // was last switched. An empty room refreshes the button instead of joining.
    const std::string room = user ? user->roomID.value_or("") : "";
    if (room.empty()) {
        UpdateRoomStatus();
        return;
    }
    Debug::Log("Play room " + room + " with friend " + currentChatUserId);
    NetworkLobby::guiState = "PMPlayWithMe";
    RoomJoiner::Join(room, "");
}

void InboxChatRoom::DoChallenge() {
    if (!NetworkChecker::CheckInternetConnection() || currentChatUserId.empty()) return;
    NetworkLobby::Challenge(currentChatUserId);
}

void InboxChatRoom::OnReceiveIMFriendRoomStatus(const IMFriendRoomStatus& status) {
    if (!currentChatUserId.empty() && status.friendID.value_or("") == currentChatUserId) UpdateRoomStatus();
}

// A blank text or a missing contact returns before the input is cleared, so the typed text stays.
// Nothing is added to allMsgs here; the line comes in through OnReceiveIMMessage.
void InboxChatRoom::DoSend() {
    if (!userInput) return;
    const std::string text = SendText(userInput->text(), userInput->maxChars);
    auto user = currentChatUser();
    if (text.empty() || !user) return;
    if (InboxManager* client = InboxManager::instance()) client->SendIMessage(currentChatUserId, user->name.value_or(""), text);
    userInput->SetText("");
}

void InboxChatRoom::DoAddFriend() {
    auto user = currentChatUser();
    if (!NetworkChecker::CheckInternetConnection() || !user) return;
    GuiManager::ShowAddFriendMessage(gameObject(), user->name.value_or(""));
}

// Checks everything again, as the connection or the contact may have gone while the question was
// open.
void InboxChatRoom::_DoAddFriendOK() {
    InboxManager* client = InboxManager::instance();
    if (!NetworkChecker::CheckInternetConnection() || !currentChatUser() || !client) return;
    client->AddFriend(currentChatUserId);
}

void InboxChatRoom::DoDeleteFriend() {
    auto user = currentChatUser();
    if (!NetworkChecker::CheckInternetConnection() || !user) return;
    GuiManager::ShowDeleteFriendMessage(gameObject(), user->name.value_or(""));
}

void InboxChatRoom::_DoDeleteFriendOk() {
    auto user = currentChatUser();
    InboxManager* client = InboxManager::instance();
    if (!NetworkChecker::CheckInternetConnection() || !user || !client) return;
    // Time and id are copied before the deletion and the closing: the contact may not be found
    // after DeleteFriend, and OnDeactivated clears currentChatUserId.
    const std::string time = user->lastNewMsgTime();
    const std::string id = currentChatUserId;
    SetState(false);
    client->DeleteFriend(id);
    client->DeleteFriendChat(id, time);
    // Announces the contact so that listening list pages apply their rules again. This page
    // listens too, so its own OnReceiveIMFriends can run inside Raise.
    if (InboxManager::OnReceiveIMFriends.ListenerCount() > 0) InboxManager::OnReceiveIMFriends.Raise(InboxManager::FriendList{user});
    client->SetInboxNotification(false);
    OnClose();
}

void InboxChatRoom::DoMuteFriend() {
    auto user = currentChatUser();
    InboxManager* client = InboxManager::instance();
    if (!NetworkChecker::CheckInternetConnection() || !user || !client) return;
    user->isMute = !user->isMute;
    client->MuteFriend(currentChatUserId, user->isMute);
}

void InboxChatRoom::DoBlockFriend() {
    auto user = currentChatUser();
    if (!NetworkChecker::CheckInternetConnection() || !user) return;
    GuiManager::ShowBlockFriendMessage(gameObject(), user->name.value_or(""));
}

// Sends the request and switches the controls off, but the chat is kept until OnReceiveIMFriends
// finds the contact blocked and calls BlockConfirmed.
void InboxChatRoom::_DoBlockFriendOK() {
    InboxManager* client = InboxManager::instance();
    if (!NetworkChecker::CheckInternetConnection() || !currentChatUser() || !client) return;
    SetState(false);
    client->BlockFriend(currentChatUserId);
}

void InboxChatRoom::BlockConfirmed() {
    auto user = currentChatUser();
    InboxManager* client = InboxManager::instance();
    if (!user || !client) return;
    client->DeleteFriendChat(currentChatUserId, user->lastNewMsgTime());
    client->SetInboxNotification(false);
    OnClose();
}

void InboxChatRoom::OnClose() {
    if (InboxUIHandler* handler = InboxUIHandler::instance()) handler->CloseChat();
}

// A message belongs here when the contact is at either end of it, which takes in the player's own
// echoed lines as well as the replies. It goes to the end without a new sort, and OnFrame does the
// drawing.
void InboxChatRoom::OnReceiveIMMessage(const std::vector<IMMessage>& iMsgs) {
    bool appended = false;
    for (const IMMessage& m : iMsgs)
        if (m.to.value_or("") == currentChatUserId || m.userID.value_or("") == currentChatUserId) {
            allMsgs.push_back(m);
            appended = true;
        }
    update = appended;
}

void InboxChatRoom::OnReceiveIMFriends(const std::vector<std::shared_ptr<IMResponeFriend>>& iMFriends) {
    for (const auto& f : iMFriends) {
        if (!f || f->friendID.value_or("") != currentChatUserId || currentChatUserId.empty()) continue;
        statusUpdate = true;
        // The block is read from the client's record, not from the entry f. BlockConfirmed closes
        // the chat, so the loop ends there.
        if (auto user = currentChatUser(); user && user->isBlocked()) {
            BlockConfirmed();
            return;
        }
    }
}

void InboxChatRoom::OnCreate() {
    ChatShown(connectedLabel.get(), false);
    ChatShown(notConnectedLabel.get(), false);
}

void InboxChatRoom::OnActivated() {
    messages_ = InboxManager::OnReceiveIMMessages.Subscribe([this](const std::vector<IMMessage>& m) { OnReceiveIMMessage(m); });
    friends_ = InboxManager::OnReceiveIMFriends.Subscribe([this](const InboxManager::FriendList& f) { OnReceiveIMFriends(f); });
    socketError_ = InboxManager::OnSocketError.Subscribe([this](const std::string&) { SetState(false); });
    roomStatus_ = InboxManager::OnReceiveIMFriendRoomStatus.Subscribe([this](const IMFriendRoomStatus& s) { OnReceiveIMFriendRoomStatus(s); });
    SetState(NetworkChecker::CheckInternetConnection());
}

// The callbacks capture this object, so they are dropped while the page is off. With the id
// cleared, LoadChat has to run again before a conversation can be shown.
void InboxChatRoom::OnDeactivated() {
    messages_.Reset();
    friends_.Reset();
    socketError_.Reset();
    roomStatus_.Reset();
    currentChatUserId.clear();
    allMsgs.clear();
}

void InboxChatRoom::OnFrame() {
    // A frame handles one of the two flags. If both are set, the messages are drawn first and
    // statusUpdate waits for the next frame.
    if (update) {
        update = false;
        Refresh();
    } else if (statusUpdate) {
        statusUpdate = false;
        UpdateStatus();
        if (InboxManager* client = InboxManager::instance(); client && !currentChatUserId.empty())
            client->MarkAsRead(currentChatUserId);
    }
    elapsed += engine::Time::deltaTime();
    // With interval 6 and frames of 0.5 seconds, 12 frames give 6.0, which is not above 6, so the
    // check runs on the 13th at 6.5. The count restarts from zero and drops the extra 0.5.
    if (elapsed > interval) {
        elapsed = 0.0f;
        InboxManager* client = InboxManager::instance();
        SetState(NetworkChecker::CheckInternetConnection() && client && client->IsAlive());
        auto user = currentChatUser();
        SetRoomJoinButtonState(user && RoomJoinable(*user));
    }
}

// A new reference member has to be added both here and in the copy constructor.
void InboxChatRoom::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(userInput);
    map.Remap(connectedLabel);
    map.Remap(notConnectedLabel);
    map.Remap(chatNameLabel);
    map.Remap(sendButton);
    map.Remap(addFriendButton);
    map.Remap(deleteFriendButton);
    map.Remap(muteFriendButton);
    map.Remap(blockFriendButton);
    map.Remap(playWithMeButton);
    map.Remap(challengeButton);
    map.Remap(pendingFriendRequest);
    map.Remap(profileButton);
    map.Remap(lines);
}
