#pragma once
// Stand-in for the push-messaging client. With an address (the stand-in's "…/BrimhaltPush/")
// it registers the device after a good dependency check, raises the token on the main thread,
// and polls every 5 s of the real clock; a message with a title or body shows as a desktop
// toast. Without an address no token comes. Tokens are never logged.
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace platform {

class PushService {
public:
    static constexpr double kPollSeconds = 5.0;
    static constexpr std::size_t kMaxTitle = 200;
    static constexpr std::size_t kMaxBody = 4096;
    static constexpr std::size_t kMaxData = 4096;

    struct Message {
        std::string id;
        std::string title;
        std::string body;
        std::string data;
    };

    static void SetAddress(const std::string& base);
    // The client library's check, answered on a later frame: 0 when ready.
    static void CheckAndFixDependencies(std::function<void(int status)> done);
    // The registration token, raised on the main thread.
    static inline engine::Event<const std::string&> TokenReceived;
    // Subscribes the token to a topic (once the token is there).
    static void Subscribe(const std::string& topic);

    // A poll reply's messages: entries that are not objects with a text id are dropped,
    // over-long fields cut; none for a reply that does not read.
    static std::vector<Message> ReadPollReply(const std::string& text);

    // ---- tests
    struct Script {
        int status = 0;         // the dependency check's answer
        bool noToken = false;   // the registration never yields a token
    };
    static void SetScript(const Script& script);
    static bool HasToken();
    static std::vector<std::string> SubscribedTopics();
    static void ResetForTests();
};

} // namespace platform
