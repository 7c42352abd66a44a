#pragma once
// The racing-line editor tool: reads a track file, applies authoring operations in the order
// given and writes the result.
#include <ostream>
#include <string>
#include <vector>

namespace racingline {

constexpr const char* kUsage =
    "usage: racingline IN OUT [--center] [--sectors] [--redistribute] [--reverse] [--roll N]";

// args without the program name. 0 on success; 1 when IN gives no line or OUT cannot be
// written (OUT then untouched); 2 on a bad option (the usage on err). The engine must run.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace racingline
