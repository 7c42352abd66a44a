#include "multiplayer/RoomJoiner.h"

std::vector<RoomJoiner::JoinCall> RoomJoiner::joinCalls;

void RoomJoiner::Join(const std::string& roomName, const std::string& password) { joinCalls.push_back({roomName, password}); }
