// roompeer --servers FILE --name NAME (--create | --join) [--room NAME] [--updates N]: a small
// room-service peer for trying the service by hand and for process tests. It reads the
// "room_service" host from a settings file, meets the other peers in one room, calls
// "Hello" on the others, writes "GameTime", streams N ordered updates and reports each event
// as a line on standard output. It runs until SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tools/roompeer/RoomPeer.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
} // namespace

int main(int argc, char** argv) {
    roompeer::PeerOptions options;
    std::string error;
    if (!roompeer::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "roompeer: %s\nusage: roompeer --servers FILE --name NAME (--create | --join) "
                             "[--room NAME] [--updates N]\n", error.c_str());
        return 2;
    }
    std::ifstream in(options.serversFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    roompeer::RoomPeer peer(options);
    if (!in || !peer.Start(text.str(), error)) {
        std::fprintf(stderr, "roompeer: %s\n", in ? error.c_str() : "cannot read the servers file");
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!gStop && peer.Step()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return 0;
}
