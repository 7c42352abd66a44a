#pragma once
// A placeholder scene for every shipped track whose level is not built yet.
namespace content {

void RegisterTrackPlaceholders();

} // namespace content
