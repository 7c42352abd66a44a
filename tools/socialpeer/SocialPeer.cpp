/*
 * Drives the game's chat manager as a scripted player that says one line and waits to receive it
 * back. Start loads the settings, sets the identity, creates the manager and subscribes to its
 * messages; Step then joins the channel, sends the line and watches for the end. The two meet in
 * sent_ and heardOwn_: Step sets the first, the message handler sets the second, and a later Step
 * ends the run. Start must succeed before stepping is of use, and the engine has to outlive the
 * peer.
 */
#include "tools/socialpeer/SocialPeer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/ChatFrames.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"

namespace socialpeer {

bool ParseOptions(int argc, const char* const* argv, PeerOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes exactly one value, so a last argument standing alone is refused
        // whatever it is.
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--servers") out.serversFile = value;
        else if (arg == "--name") out.name = value;
        else if (arg == "--chat-line") out.chatLine = value;
        else if (arg == "--data") out.dataDir = value;
        else if (arg == "--channel") out.channel = value;
        else if (arg == "--limit") {
            int seconds = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // Accepts the whole text or nothing: "30s" fails the end check, "0" and "3601" the
            // range.
            if (ec != std::errc() || end != value.data() + value.size() || seconds < 1 || seconds > 3600) {
                error = "--limit takes seconds from 1 to 3600";
                return false;
            }
            out.limitSeconds = seconds;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (out.serversFile.empty() || !platform::IsChatId(out.name)) {
        error = "--servers and --name are needed";
        return false;
    }
    if (!platform::IsChatChannel(out.channel)) {
        error = "--channel takes a channel name";
        return false;
    }
    return true;
}

SocialPeer::SocialPeer(PeerOptions options) : options_(std::move(options)) {}

// chat_ is still null when Start failed or was never called.
SocialPeer::~SocialPeer() {
    if (chat_) engine::DestroyImmediate(chat_->gameObject());
}

bool SocialPeer::Start(const std::string& settingsText, std::string& error) {
    if (!ConfigFile::LoadServerSettings(settingsText)) {
        error = "the server settings are malformed";
        return false;
    }
    // Needs the settings loaded just above; both checks come before anything is created, so a
    // failed Start leaves no game object behind.
    if (ConfigFile::ChatServiceHost().empty()) {
        error = "the server settings name no chat service";
        return false;
    }
    engine::Logger::SetConsoleEnabled(false);
    // Set before the manager is created, so the identity is there whenever the manager first reads
    // it.
    ConfigFile::SetUserId(options_.name);
    PlayerPrefsWrapper::SetString("playerName", options_.name);
    chat_ = engine::GameObject::Create("ChatManager")->AddComponent<ChatManager>();
    received_ = ChatManager::OnReceiveChatMessage.Subscribe(
        [this](const std::string& channel, const std::vector<std::string>& senders, const ChatLines& lines) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const auto* line = dynamic_cast<const ChatMessage*>(lines[i].get());
                // Lines of other kinds are skipped, but i still counts them, which keeps
                // senders[i] matched to lines[i].
                if (!line) continue;
                const std::string text = line->Message.value_or("");
                std::printf("chat %s %s %s\n", channel.c_str(), senders[i].c_str(), text.c_str());
                // A matching line received before sending, for instance history from an earlier
                // run with the same text, does not count as the echo.
                if (sent_ && senders[i] == ChatManager::OwnId() && text == options_.chatLine) heardOwn_ = true;
            }
            std::fflush(stdout);
        });
    return true;
}

bool SocialPeer::Step(double now) {
    if (started_ < 0) started_ = now;
    // Tested ahead of the limit, so an echo that comes in the last frame still gives 0.
    if (heardOwn_) {
        exitCode_ = 0;
        return false;
    }
    // With a first step at 100 and a limit of 30, a step at 130 goes on and one at 130.5 gives up.
    if (now - started_ > options_.limitSeconds) {
        std::fprintf(stderr, "socialpeer: the own line did not come back within the limit\n");
        exitCode_ = 1;
        return false;
    }
    if (sent_ || !chat_) return true;
    const auto& joined = chat_->JoinedChannels;
    const auto has = [&](const std::string& c) { return std::find(joined.begin(), joined.end(), c) != joined.end(); };
    // Connected once "Global" is in; another channel is asked for then.
    if (!has("Global")) return true;
    if (!has(options_.channel)) {
        // asked_ stays false while JoinChannel reports failure, so the request is repeated each
        // frame until it is taken. After that the peer waits for the channel to show up in
        // JoinedChannels.
        if (!asked_) asked_ = ChatManager::JoinChannel(options_.channel);
        return true;
    }
    chat_->DoSend(options_.channel, options_.chatLine);
    // Makes the send happen once; from here on Step only waits for the echo or the limit.
    sent_ = true;
    return true;
}

} // namespace socialpeer
