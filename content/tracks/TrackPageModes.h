#pragma once
// The track page offers a ball mode only where there is a pitch: in "Two Against Two" the
// free-roam tracks ("RoomType" "Free") are left off the page; the race against the computer
// drivers offers only those, the tracks with a racing line of their own.
namespace engine { class GameObject; }

namespace content::tracks {

void AddTrackPageModes(engine::GameObject* page);

} // namespace content::tracks
