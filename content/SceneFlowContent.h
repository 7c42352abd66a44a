#pragma once
// The menu manager's template, the level loaders' screens and shutter, and the scenes
// "EmptyScene" (between levels) and "ExitScene" (ends the run).
namespace content {

void RegisterSceneFlowContent();

} // namespace content
