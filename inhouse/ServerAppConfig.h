#pragma once
// Name/value settings fetched once from the application's server ("app_config.jsp") when
// the component starts. The list and the ready flag are process-wide.
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace QVStandardExt {

class ServerAppConfig : public engine::Behaviour {
public:
    struct Config {
        std::string Name;
        std::string Value;
    };
    struct Reply {
        std::vector<Config> Configs;
        std::string Error;
    };
    enum class ReplyRead { Absent, Read, NotJson };

    static bool IsReady;
    static std::vector<Config> Configs;

    // The first entry named exactly name, else defVal.
    static std::string Get(const std::string& name, const std::string& defVal);
    // An empty body or JSON null is absent; anything else but an object is not JSON for
    // the reply. Keys absent or of the wrong type read empty.
    static ReplyRead ReadReply(const std::string& body, Reply& reply);
    // What the fetch does with a body: logs an error or a reading failure, else replaces the list.
    static void ApplyReply(const std::string& body);

    static void ResetForTests();

    void OnStart() override;

private:
    engine::Routine Fetch();
};

} // namespace QVStandardExt
