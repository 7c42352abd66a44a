/*
 * Signs the game's inbox client in as a scripted player and either sends one private message and
 * waits for the answer, or answers the messages that arrive. RunInbox parses the options, starts
 * the engine on a data folder and calls Engine::Step and then InboxPeer::Step about 60 times a
 * second. Events from InboxManager set flags in the peer, and the next InboxPeer::Step turns those
 * flags into an end and an exit code. The peer has to be gone before the engine shuts down,
 * because its destructor destroys a game object.
 */
#include "tools/socialpeer/InboxPeer.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/GamesPlatform.h"
#include "social/IMResponeFriend.h"
#include "social/InboxManager.h"

namespace socialpeer {
namespace {

// A signal handler may portably write little more than a volatile sig_atomic_t, so it only raises
// this flag and the loop in RunInbox does the stopping.
volatile std::sig_atomic_t gInboxStop = 0;
void OnInboxSignal(int) { gInboxStop = 1; }

// The steady clock keeps the time limit unaffected by changes to the system's wall clock.
double NowSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A file that cannot be read and an empty file both give "", which Start reports as missing or
// malformed settings.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

class InboxPeer {
public:
    explicit InboxPeer(InboxPeerOptions o) : options_(std::move(o)) {}
    // Start can fail before the client exists, hence the null check.
    ~InboxPeer() {
        if (client_) engine::DestroyImmediate(client_->gameObject());
    }

    bool Start(std::string& error) {
        const std::string settings = ReadAll(options_.serversFile);
        if (settings.empty() || !ConfigFile::LoadServerSettings(settings)) {
            error = "the server settings are missing or malformed";
            return false;
        }
        engine::Logger::SetConsoleEnabled(false);
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The identity is in place before the component is created, so the client finds it
        // whenever it first reads it.
        ConfigFile::SetUserId(options_.name);
        ConfigFile::SetUserToken("socialpeer-" + options_.name);
        PlayerPrefsWrapper::SetString("playerName", options_.name);
        platform::GamesPlatform::SignInNow();
        client_ = engine::GameObject::Create("InboxManager")->AddComponent<InboxManager>();
        // The handlers are subscribed after client_ is set, since OnMessages may send a reply
        // through it. This one captures this, so the subscription must not outlive the peer.
        received_ = InboxManager::OnReceiveIMMessages.Subscribe([this](const std::vector<IMMessage>& list) { OnMessages(list); });
        invited_ = InboxManager::OnReceiveIMInvitation.Subscribe([](const IMInvitation& r) {
            std::printf("invitation %s %s\n", r.senderId.value_or("").c_str(), r.roomId.value_or("").c_str());
            // Flushed so that a process reading through a pipe sees the line at once.
            std::fflush(stdout);
        });
        return true;
    }

    // False once done.
    bool Step(double now) {
        // The limit counts from the first step, not from construction; a negative started_ means
        // no step has run yet.
        if (started_ < 0) started_ = now;
        // Checked before the limit, so an answer that arrives in the very frame the limit passes
        // still counts as success.
        if (answered_) {
            exitCode_ = 0;
            return false;
        }
        if (now - started_ > options_.limitSeconds) {
            // Answering until the limit is all a replier does.
            exitCode_ = options_.messageTo.empty() ? 0 : 1;
            if (exitCode_) std::fprintf(stderr, "socialpeer: no answer came within the limit\n");
            return false;
        }
        // Latches the first server time seen once the client is alive and never moves it
        // afterwards. It is both the sign that sending may begin and the border between history
        // and new messages.
        if (welcomeTime_ < 0 && InboxManager::ServerTime > 0 && client_ && client_->IsAlive()) welcomeTime_ = InboxManager::ServerTime;
        if (!sent_ && welcomeTime_ >= 0 && !options_.messageTo.empty()) {
            // No display name is known for the recipient, so the id is given as the name too.
            client_->SendIMessage(options_.messageTo, options_.messageTo, options_.messageText);
            sent_ = true;
        }
        return true;
    }
    int exitCode() const { return exitCode_; }

private:
    void OnMessages(const std::vector<IMMessage>& list) {
        for (const IMMessage& m : list) {
            const std::string from = m.userID.value_or("");
            // Skipping the own id keeps a replier from answering itself; a message without a
            // sender could not be answered.
            if (from.empty() || from == options_.name) continue;
            std::printf("message %s %s\n", from.c_str(), m.message.value_or("").c_str());
            // The history that comes with the sign-in is printed, never answered.
            const bool fresh = welcomeTime_ >= 0 && m.timeInLong() >= welcomeTime_;
            if (fresh && !options_.reply.empty()) client_->SendIMessage(from, m.name.value_or(from), options_.reply);
            // Only a fresh message from the addressed player, after ours went out, ends the run;
            // messages from others are just printed and, with --reply, answered.
            if (fresh && sent_ && from == options_.messageTo) answered_ = true;
        }
        std::fflush(stdout);
    }

    InboxPeerOptions options_;
    InboxManager* client_ = nullptr;
    engine::EventToken received_;
    engine::EventToken invited_;
    std::int64_t welcomeTime_ = -1;
    bool sent_ = false;
    bool answered_ = false;
    double started_ = -1.0;
    int exitCode_ = 1;
};

} // namespace

bool IsInboxRun(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--message" || std::string(argv[i]) == "--reply") return true;
    return false;
}

bool ParseInboxOptions(int argc, const char* const* argv, InboxPeerOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // --message takes an id and a text, the other options one value. For "socialpeer --message
        // bob" argc is 3 and i is 1, so 1 + 2 >= 3 reports the missing text before argv is read
        // past its end.
        const int values = arg == "--message" ? 2 : 1;
        if (i + values >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--servers") out.serversFile = value;
        else if (arg == "--name") out.name = value;
        else if (arg == "--reply") out.reply = value;
        else if (arg == "--data") out.dataDir = value;
        else if (arg == "--message") {
            out.messageTo = value;
            out.messageText = argv[++i];
        } else if (arg == "--limit") {
            int seconds = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // The end check refuses trailing characters such as "30s", and ec catches numbers too
            // large for an int.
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
    if (out.serversFile.empty() || out.name.empty() || out.name.size() > 128) {
        error = "--servers and --name are needed";
        return false;
    }
    // A reply text alone is enough, a message needs both id and text, and giving both options is
    // allowed. An empty string counts as not given.
    if (out.reply.empty() && (out.messageTo.empty() || out.messageText.empty())) {
        error = "--message ID TEXT or --reply TEXT is needed";
        return false;
    }
    return true;
}

int RunInbox(int argc, const char* const* argv) {
    InboxPeerOptions options;
    std::string error;
    if (!ParseInboxOptions(argc, argv, options, error)) {
        std::fprintf(stderr,
                     "socialpeer: %s\nusage: socialpeer --servers FILE --name NAME (--message ID TEXT | --reply TEXT) [--limit S] [--data DIR]\n",
                     error.c_str());
        return 2;
    }
    std::string scratch;
    if (options.dataDir.empty()) {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char folder[] = "/tmp/socialpeer-XXXXXX";
        if (!mkdtemp(folder)) {
            std::fprintf(stderr, "socialpeer: cannot make a data folder\n");
            return 1;
        }
        // scratch stays empty when --data was given, so the cleanup at the end removes only a
        // folder made here.
        options.dataDir = scratch = folder;
    }
    engine::Application::SetPersistentDataPath(options.dataDir);
    engine::Engine::Init(std::make_shared<engine::SystemClock>());
    int code = 1;
    {
        // The inner block destroys the peer, and with it the client's game object, before
        // Engine::Shutdown.
        InboxPeer peer(options);
        if (peer.Start(error)) {
            std::signal(SIGINT, OnInboxSignal);
            std::signal(SIGTERM, OnInboxSignal);
            const auto frame = std::chrono::duration<double>(1.0 / 60.0);
            while (!gInboxStop) {
                const auto started = std::chrono::steady_clock::now();
                // The engine steps first, so whatever its step delivers is acted on in the same
                // frame.
                engine::Engine::Step();
                if (!peer.Step(NowSeconds())) break;
                // Measured from the start of the frame, so the work is part of the 1/60 s; a frame
                // that takes longer continues without a pause.
                std::this_thread::sleep_until(started + frame);
            }
            // Stopping a pure replier by signal is its normal end and gives 0. A sender stopped
            // before its answer keeps the peer's initial 1.
            code = gInboxStop && options.messageTo.empty() ? 0 : peer.exitCode();
        } else {
            std::fprintf(stderr, "socialpeer: %s\n", error.c_str());
        }
    }
    engine::Engine::Shutdown();
    std::error_code ignored;
    // The error code overload keeps a failed cleanup from throwing or changing the exit status.
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
    return code;
}

} // namespace socialpeer
