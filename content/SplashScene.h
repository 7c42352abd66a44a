#pragma once
// The start-up scene "SplashScene" with its persistent managers, and the update prompt
// template "UpdateGUI".
namespace content {

void RegisterSplashScene();

} // namespace content
