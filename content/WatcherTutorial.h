#pragma once
// The three tips a first-time watcher of an online match may see (one chosen at random);
// "Got it" starts the watcher's HUD, which hides the tip for good.
namespace engine { class GameObject; }

namespace content {

void BuildWatcherTutorials(engine::GameObject* hud, engine::GameObject* main);

} // namespace content
