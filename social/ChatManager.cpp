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

bool ChatManager::enableChat = true;
bool ChatManager::showChat = true;

void ChatManager::ResetForTests() {
    enableChat = showChat = true;
    MyCountry.clear();
    JoinedChannels.clear();
    RequestedChannels.clear();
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
