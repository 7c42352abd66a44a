#pragma once
// What the two language-model clients share: how a prompt shapes the request, and the one
// HTTPS request that carries it, with its settings, address rule, logs and clean-up.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "platform/LanguageModelSettings.h"

namespace QVStandardExt {

using MarkedTextCallback = std::function<void(const std::string&)>;

struct ShapedPrompt {
    std::string system;   // "" for none
    std::string user;
};

// The named prompt's user text and a line break before the input, its system text; the
// input alone without a prompt, without the prompt list or for an unknown name.
ShapedPrompt ShapePrompt(const std::string& inputText, const std::string& prompt);

struct MarkingCall {
    platform::LanguageModelSettings::Service service = platform::LanguageModelSettings::Service::Gemini;
    std::string path;                                       // appended to the service address
    std::string body;                                       // JSON
    std::vector<std::pair<std::string, std::string>> headers;   // "{key}" in a value becomes the key
    std::function<std::optional<std::string>(const std::string&)> process;   // the answer of a reply
    MarkedTextCallback getText;
};

class MarkingRequest {
public:
    static constexpr std::size_t kMaxReplyBytes = 4u << 20;

    // The service's settings once its address passes the rule, or none with the reason.
    static std::optional<platform::LanguageModelService> Service(platform::LanguageModelSettings::Service service,
                                                                 std::string& reason);
    // "https", or "http" to a loopback host; no user part. "" when allowed, else the reason.
    static std::string CheckAddress(const std::string& url);
    // What a client's reply reader gives for a reply without an answer: none, logged.
    static std::optional<std::string> UnreadableReply();
    // Every configured key replaced by "[key]".
    static std::string Redact(std::string text);
    // Sends the call and hands the answer to getText on success; every failure is logged
    // with "Request failed: " and getText is not called.
    static engine::Routine Run(MarkingCall call);
};

} // namespace QVStandardExt
