/*
 * Stands in for a connection with one record in memory: the static calls read and write it and
 * nothing is sent, so buffered calls merely pile up in a list to be read back.
 */
#include "platform/RoomConnectionStub.h"

namespace platform {
namespace {

struct State {
    bool connected = false;
    int disconnects = 0;
    RoomConnectionStub::LocalPlayer local;
    std::vector<RoomConnectionStub::BufferedCall> calls;
    bool paused = false;
    // Holds the groups switched off, so a group nobody has mentioned counts as received.
    std::set<int> notReceiving;
};

State& S() {
    static State s;
    return s;
}

} // namespace

bool RoomConnectionStub::IsConnected() { return S().connected; }
void RoomConnectionStub::SetConnected(bool connected) { S().connected = connected; }

void RoomConnectionStub::Disconnect() {
    S().connected = false;
    ++S().disconnects;
}

int RoomConnectionStub::disconnectCount() { return S().disconnects; }

RoomConnectionStub::LocalPlayer& RoomConnectionStub::localPlayer() { return S().local; }

void RoomConnectionStub::CallAllBuffered(const std::string& method, const std::vector<std::string>& args) {
    S().calls.push_back({method, S().local.actor, args});
}

const std::vector<RoomConnectionStub::BufferedCall>& RoomConnectionStub::bufferedCalls() { return S().calls; }

void RoomConnectionStub::SetQueuePaused(bool paused) { S().paused = paused; }
bool RoomConnectionStub::QueuePaused() { return S().paused; }

void RoomConnectionStub::SetReceiving(int group, bool on) {
    if (on) S().notReceiving.erase(group);
    else S().notReceiving.insert(group);
}

bool RoomConnectionStub::IsReceiving(int group) { return S().notReceiving.count(group) == 0; }

// References from localPlayer() and bufferedCalls() stay valid because the record is overwritten
// in place, but references to single buffered calls do not.
void RoomConnectionStub::Reset() { S() = State{}; }

} // namespace platform
