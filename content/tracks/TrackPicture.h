#pragma once
// The track page's picture of a built track: its scene's geometry drawn from above once, at
// first use, and kept for the run.
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Texture2D;
}

namespace content::tracks {

constexpr int kTrackPictureWidth = 220;
constexpr int kTrackPictureHeight = 150;

// Null for a track the builder does not build.
std::shared_ptr<engine::Texture2D> TrackPicture(const std::string& track);
// The item's art ("Art") shows the track's picture instead of the plain glyph ("Icon").
void ShowTrackPicture(engine::GameObject* item, const std::string& track);

} // namespace content::tracks
