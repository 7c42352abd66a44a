#pragma once
// The least of the room-service client the scene flow needs until the real client is wired
// in: the connected state, disconnecting, the local player, calls to all players kept for
// later joiners, and the incoming queue and interest-group switches.
#include <set>
#include <string>
#include <vector>

namespace platform {

class RoomConnectionStub {
public:
    struct LocalPlayer {
        int actor = -1;
        std::string nickname;
    };
    struct BufferedCall {
        std::string method;
        int sender = -1;
        std::vector<std::string> args;
    };

    static bool IsConnected();
    static void SetConnected(bool connected);
    static void Disconnect();
    static int disconnectCount();

    static LocalPlayer& localPlayer();
    // Sent to every player in the room and kept for those who join later.
    static void CallAllBuffered(const std::string& method, const std::vector<std::string>& args);
    static const std::vector<BufferedCall>& bufferedCalls();

    static void SetQueuePaused(bool paused);
    static bool QueuePaused();
    static void SetReceiving(int group, bool on);
    static bool IsReceiving(int group);

    static void Reset();
};

} // namespace platform
