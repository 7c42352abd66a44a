// matchpeer --servers FILE --name NAME (--create | --join) [--room NAME] [--forge]
// [--quit-after S] [--cars N] [--limit S] [--soccer [--team red|blue|auto]]: the game and its
// content as a scripted player for two-process tests. It meets the other player in a room,
// loads the arena session scene, makes and announces its car, drives a short script and
// reports each event as a line on standard output; with --soccer the soccer arena's own
// online set-up makes the car. It ends after its script, at the limit, or on SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "tools/matchpeer/MatchPeer.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

int main(int argc, char** argv) {
    matchpeer::MatchOptions options;
    std::string error;
    if (!matchpeer::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "matchpeer: %s\nusage: matchpeer --servers FILE --name NAME (--create | --join) "
                             "[--room NAME] [--forge] [--quit-after S] [--cars N] [--limit S]\n"
                             "       [--soccer [--team red|blue|auto]]\n", error.c_str());
        return 2;
    }
    std::ifstream in(options.serversFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "matchpeer: cannot read the servers file\n");
        return 1;
    }
    engine::Engine::Init(std::make_shared<engine::SystemClock>());
    int code = 0;
    {
        matchpeer::MatchPeer peer(options);
        if (!peer.Start(text.str(), error)) {
            std::fprintf(stderr, "matchpeer: %s\n", error.c_str());
            engine::Engine::Shutdown();
            return 1;
        }
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        const auto frame = std::chrono::duration<double>(1.0 / 60.0);
        while (!gStop) {
            const auto started = std::chrono::steady_clock::now();
            engine::Engine::Step();
            if (!peer.Step(Seconds())) break;
            std::this_thread::sleep_until(started + frame);
        }
        code = peer.exitCode();
    }
    engine::Engine::Shutdown();
    return code;
}
