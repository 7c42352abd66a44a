#pragma once
// The whole stand-in: data folder (its database and fixed texts), endpoints and HTTP server,
// and the settings file that points every game host at it. Tests run it in-process; main.cpp
// runs it until a signal.
#include <memory>
#include <string>

#include "tools/devserver/DevServerOptions.h"

namespace devserver {

class DevServer {
public:
    explicit DevServer(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Locks the data folder (one stand-in each), opens its database (importing the JSON files
    // of earlier stand-ins once), listens, then writes the settings file when one is asked
    // for. Stop ends it all and lets the folder go.
    bool Start(std::string& error);
    void Stop();
    int port() const;
    int roomPort() const;   // 0 without a room service
    int imPort() const;     // 0 without an inbox
    int chatPort() const;   // 0 without a chat service
    const DevServerOptions& options() const { return options_; }

private:
    struct Impl;
    DevServerOptions options_;
    std::unique_ptr<Impl> impl_;
};

// Server settings in the game's settings-file form with every host at 127.0.0.1:port, the
// room service at 127.0.0.1:roomPort when there is one, and the messaging host as the bare
// 127.0.0.1 with "im_ports" [imPort] when there is an inbox, and the chat service at
// 127.0.0.1:chatPort when there is one.
std::string SettingsFor(int port, int roomPort = 0, int imPort = 0, int chatPort = 0);

} // namespace devserver
