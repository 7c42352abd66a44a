#pragma once
// Where the two hosted language models live and the keys to reach them: the file
// "language_models.json" in the persistent data folder, read on first use and by Reload().
//
//   { "ChatGPT": { "address": "https://host", "key": "...", "connectTimeout": 15, "timeout": 60 },
//     "Gemini":  { "address": "https://host:443", "key": "..." } }
//
// Nothing is built in: without the file, an address or a well-formed key the service is
// unusable. Keys are never logged.
#include <optional>
#include <string>

namespace platform {

struct LanguageModelService {
    std::string address;          // scheme and host, optionally a port: "https://host[:port]"
    std::string key;
    double connectTimeout = 15.0; // seconds
    double timeout = 60.0;        // seconds, the whole request
};

class LanguageModelSettings {
public:
    enum class Service { ChatGPT, Gemini };
    static constexpr const char* kFileName = "language_models.json";

    // The service's settings; none with the reason when they are unusable.
    static std::optional<LanguageModelService> Get(Service service, std::string& reason);
    static void Reload();
    // The key the file gives the service, well formed or not, "" for none; never logged.
    static std::string KeyOf(Service service);
    static const char* ServiceName(Service service);
    // Letters, digits, "-" and "_", at least one.
    static bool IsWellFormedKey(const std::string& key);
};

} // namespace platform
