#pragma once
// The run's one sound manager with its eight placeholder clips.
namespace content {

// Creates the manager unless one is running.
void PlaceSoundManager();

} // namespace content
