// devserver [--port P] [--data DIR] [--settings-out FILE] [--room-port R] [--im-port I] [--chat-port C]:
// the local stand-in for the game's web services, room service, inbox and chat, on 127.0.0.1 until
// SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <string>

#include <pthread.h>

#include "tools/devserver/DevServer.h"
#include "tools/devserver/DevServerOptions.h"

int main(int argc, char** argv) {
    devserver::DevServerOptions options;
    std::string error;
    if (!devserver::ParseOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "devserver: %s\n", error.c_str());
        std::fputs(devserver::Usage(), stderr);
        return error.empty() ? 0 : 2;
    }

    // The signals are taken here, by sigwait, never by the server's thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    devserver::DevServer server(options);
    if (!server.Start(error)) {
        std::fprintf(stderr, "devserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("devserver listening on 127.0.0.1:%d\n", server.port());
    if (server.roomPort() > 0) std::printf("room service listening on 127.0.0.1:%d\n", server.roomPort());
    if (server.imPort() > 0) std::printf("inbox listening on 127.0.0.1:%d\n", server.imPort());
    if (server.chatPort() > 0) std::printf("chat listening on 127.0.0.1:%d\n", server.chatPort());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}
