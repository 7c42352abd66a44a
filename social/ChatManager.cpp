#include "social/ChatManager.h"

#include <algorithm>

std::string ChatManager::MyCountry;
std::vector<std::string> ChatManager::JoinedChannels;
std::vector<std::string> ChatManager::RequestedChannels;

bool ChatManager::JoinChannel(const std::string& channelName) {
    if (std::find(JoinedChannels.begin(), JoinedChannels.end(), channelName) != JoinedChannels.end()) return true;
    if (channelName.empty()) return false;
    RequestedChannels.push_back(channelName);
    return true;
}

void ChatManager::LeaveChannel(const std::string& channelName, const std::vector<std::string>& friends) {
    std::erase(JoinedChannels, channelName);
    LeftChannels.emplace_back(channelName, friends);
}

int ChatManager::GetUserStatus(const std::string& user) {
    if (!Instance) return 0;
    auto it = Instance->playingOnline.find(user);
    return it == Instance->playingOnline.end() ? 0 : it->second.status;
}

bool ChatManager::enableChat = true;
bool ChatManager::showChat = true;

void ChatManager::ResetForTests() {
    enableChat = showChat = true;
    MyCountry.clear();
    JoinedChannels.clear();
    RequestedChannels.clear();
    LeftChannels.clear();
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
