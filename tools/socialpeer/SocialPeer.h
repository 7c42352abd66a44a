#pragma once
// The game's own chat manager as a second chat player for trying the chat by hand and for
// process tests: it connects under its name, says its line on its channel ("Global"), prints every line it
// receives (history included) and is done once its own line came back.
#include <memory>
#include <string>

#include "engine/Event.h"

class ChatManager;

namespace socialpeer {

struct PeerOptions {
    std::string serversFile;
    std::string name;
    std::string chatLine = "hello from socialpeer";
    std::string channel = "Global";   // where the line is said (joined first when not "Global")
    double limitSeconds = 30.0;
    std::string dataDir;   // its own preferences; "": a temporary folder
};

bool ParseOptions(int argc, const char* const* argv, PeerOptions& out, std::string& error);

class SocialPeer {
public:
    explicit SocialPeer(PeerOptions options);
    ~SocialPeer();
    bool Start(const std::string& settingsText, std::string& error);
    // One frame's work after the engine's step; false once done. now: seconds of any clock.
    bool Step(double now);
    int exitCode() const { return exitCode_; }

private:
    PeerOptions options_;
    ChatManager* chat_ = nullptr;
    engine::EventToken received_;
    bool sent_ = false;
    bool asked_ = false;
    bool heardOwn_ = false;
    double started_ = -1.0;
    int exitCode_ = 1;
};

} // namespace socialpeer
