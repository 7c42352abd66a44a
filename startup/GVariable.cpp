#include "startup/GVariable.h"

std::optional<ConfigVariableReply> GVariable::reply;

std::optional<std::string> GVariable::Get(const std::string& key) {
    if (!reply) return std::nullopt;
    for (const auto& variable : reply->Variables)
        if (variable.key == key) return variable.value;
    return std::nullopt;
}
