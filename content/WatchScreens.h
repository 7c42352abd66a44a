#pragma once
// The screens of someone watching an online match: "SpectatorGui" (views, watched car, play
// controls, filters, replay slider and gesture hints) and "WatcherGui" (the drone camera
// around a target, with its like and hide buttons).
namespace engine { class GameObject; }

namespace content {

void RegisterWatchScreens();
engine::GameObject* BuildSpectatorScreen();
engine::GameObject* BuildWatcherScreen();

} // namespace content
