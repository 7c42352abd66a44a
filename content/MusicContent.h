#pragma once
// The music of the menus and the driving scenes: short generated tunes registered as sound
// resources, and the scene's music player with its two lists.
namespace engine {
class GameObject;
}

namespace content {

// The tunes, under "Music/…". Once, with the garage's content.
void RegisterMusicContent();
// A MusicManager on a new object of the loading scene: the garage's plays the menu list,
// a driving scene's (driving = true) switches to the level list once it has started.
engine::GameObject* PlaceSceneMusic(bool driving);

} // namespace content
