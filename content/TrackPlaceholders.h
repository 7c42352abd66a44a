#pragma once
// A placeholder scene for every shipped track whose level is not built yet.
#include <string>

namespace content {

void RegisterTrackPlaceholders();
// Whether the track's scene is only a placeholder (no level behind it).
bool IsTrackPlaceholder(const std::string& track);

} // namespace content
