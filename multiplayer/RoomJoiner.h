#pragma once
// Joining an online room by name. So far the calls are only recorded (without the passwords'
// text in any log).
#include <string>
#include <vector>

class RoomJoiner {
public:
    struct JoinCall {
        std::string roomName;
        std::string password;
    };
    static void Join(const std::string& roomName, const std::string& password);
    static std::vector<JoinCall> joinCalls;
};
