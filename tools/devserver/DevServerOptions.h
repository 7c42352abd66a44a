#pragma once
// Command line of the stand-in: devserver [--port P] [--data DIR] [--settings-out FILE]
#include <string>

namespace devserver {

struct DevServerOptions {
    int port = 0;                  // 0: a free port
    std::string dataDir = "devserver-data";
    std::string settingsOut;       // "" for none
};

// False with the reason in error ("" for --help).
bool ParseOptions(int argc, const char* const* argv, DevServerOptions& out, std::string& error);
const char* Usage();

} // namespace devserver
