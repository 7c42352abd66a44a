#pragma once
// Command line of the stand-in: devserver [--port P] [--data DIR] [--settings-out FILE]
// [--room-port R] [--im-port I] [--chat-port C]
#include <string>

namespace devserver {

struct DevServerOptions {
    int port = 0;                  // 0: a free port
    std::string dataDir = "devserver-data";
    std::string settingsOut;       // "" for none
    int roomPort = -1;             // the room service's port (0: a free one); -1: none
    int imPort = -1;               // the inbox's WebSocket port (0: a free one); -1: none
    int chatPort = -1;             // the chat service's WebSocket port (0: a free one); -1: none
};

// False with the reason in error ("" for --help).
bool ParseOptions(int argc, const char* const* argv, DevServerOptions& out, std::string& error);
const char* Usage();

} // namespace devserver
