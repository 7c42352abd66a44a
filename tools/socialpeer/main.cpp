// socialpeer --servers FILE --name NAME [--chat-line TEXT] [--channel C] [--limit S] [--data DIR]: the game's own chat
// manager as a second chat player. It says its line on C ("Global" unless given), prints "chat CHANNEL SENDER
// TEXT" for each line received (history included) and exits 0 once its own line came back,
// 1 at the limit (30 s unless given). Its preferences go to DIR, else to a temporary folder.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "core/ThreadTasks.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "tools/socialpeer/InboxPeer.h"
#include "tools/socialpeer/SocialPeer.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

int main(int argc, char** argv) {
    if (socialpeer::IsInboxRun(argc, argv)) return socialpeer::RunInbox(argc, argv);
    socialpeer::PeerOptions options;
    std::string error;
    if (!socialpeer::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "socialpeer: %s\nusage: socialpeer --servers FILE --name NAME [--chat-line TEXT] [--channel C] [--limit S] [--data DIR]\n",
                     error.c_str());
        return 2;
    }
    std::ifstream in(options.serversFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "socialpeer: cannot read the servers file\n");
        return 1;
    }
    std::string scratch;
    if (options.dataDir.empty()) {
        char folder[] = "/tmp/socialpeer-XXXXXX";
        if (!mkdtemp(folder)) {
            std::fprintf(stderr, "socialpeer: cannot make a data folder\n");
            return 1;
        }
        options.dataDir = scratch = folder;
    }
    engine::Application::SetPersistentDataPath(options.dataDir);
    engine::Engine::Init(std::make_shared<engine::SystemClock>());
    int code = 1;
    {
        socialpeer::SocialPeer peer(options);
        if (!peer.Start(text.str(), error)) {
            std::fprintf(stderr, "socialpeer: %s\n", error.c_str());
            engine::Engine::Shutdown();
            std::error_code ignored;
            if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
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
    ThreadTasks::Stop();
    engine::Engine::Shutdown();
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
    return code;
}
