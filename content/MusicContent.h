#pragma once
// The music of the menus and the driving scenes: short generated tunes registered as sound
// resources, and the clips the run's sound manager plays them from.
#include <memory>

namespace engine {
class AudioClip;
}

namespace content {

// The tunes, under "Music/…". Once, with the garage's content.
void RegisterMusicContent();

// The sound manager's music: the garage's start clip and loop, the paint editor's loop, a
// driving scene's intro and race loop.
struct RunMusic {
    std::shared_ptr<engine::AudioClip> garageStart, garageLoop, editing, gameStart, gameLoop;
};
// Registers the tunes and loads those clips (made by the synthesis worker, waited for here).
RunMusic LoadRunMusic();

// A garage's or driving scene's music: the run's one sound manager plays it (made here when
// the scene was built without the first scene).
void PlaceSceneMusic(bool driving);

} // namespace content
