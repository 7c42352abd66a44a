#pragma once
// The last server configuration received, for lookups by variable name.
#include <optional>
#include <string>

#include "startup/ConfigVariableReply.h"

class GVariable {
public:
    static std::optional<ConfigVariableReply> reply;   // none until a reply was read

    // The value of the first variable named key exactly; none without a reply or such a variable.
    static std::optional<std::string> Get(const std::string& key);
};
