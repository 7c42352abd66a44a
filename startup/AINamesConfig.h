#pragma once
// The display names of computer-driven players: the built-in list until the information
// server's "get_AI_names.jsp" answers once in the run.
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class AINamesConfig : public engine::Behaviour {
public:
    // The current names; readers copy before removing names.
    static std::vector<std::string> AINames;
    static const std::vector<std::string>& BuiltInNames();

    static constexpr float kRetryDelay = 25.0f;

    // A line each, split at line feeds; empty lines are dropped, nothing else is trimmed.
    static std::vector<std::string> SplitNames(const std::string& text);

    void OnStart() override;

private:
    engine::Routine getAINamesConfig();
};
