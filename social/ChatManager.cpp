#include "social/ChatManager.h"

#include <algorithm>

#include "core/Debug.h"
#include "social/DriftClubManager.h"

std::string ChatManager::MyCountry;
std::vector<std::string> ChatManager::JoinedChannels;
std::vector<std::string> ChatManager::RequestedChannels;

bool ChatManager::JoinChannel(const std::string& channelName) {
    if (std::find(JoinedChannels.begin(), JoinedChannels.end(), channelName) != JoinedChannels.end()) return true;
    if (channelName.empty()) return false;
    RequestedChannels.push_back(channelName);
    return true;
}

bool ChatManager::LeaveChannel(const std::string& channelName, const std::vector<std::string>& friends) {
    std::erase(JoinedChannels, channelName);
    LeftChannels.emplace_back(channelName, friends);
    ChatClient* client = Client();
    if (!client) return false;
    if (!friends.empty()) client->RemoveFriends(friends);
    return client->Unsubscribe({channelName});
}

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
    playingOnline[user] = {status, message};
    membersStatus[user] = {status, message};
    DriftClubManager::SetUserStatus(user, status);
    for (const auto& listener : std::vector(OnStatusUpdateCallBack))
        if (listener) listener(user, status);
    Debug::Log("status: " + user + " is " + GetString(status) + ". Msg:" + message);
}

bool ChatManager::enableChat = true;
bool ChatManager::showChat = true;

void ChatManager::ResetForTests() {
    enableChat = showChat = true;
    MyCountry.clear();
    JoinedChannels.clear();
    RequestedChannels.clear();
    LeftChannels.clear();
    OnStatusUpdateCallBack.clear();
    clientExists = false;
    Instance = nullptr;
    onlineStatus = 0;
    onlineStatusMessage.clear();
}

void ChatManager::SetOnlineStatus(int status, const std::string& message) {
    if (!clientExists) return;
    onlineStatus = status;
    onlineStatusMessage = message;
}
