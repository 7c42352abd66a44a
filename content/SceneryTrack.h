#pragma once
// The level scenery beside "AirportDrift"'s start straight: the mechanic and two figures by
// the start, three ad boards, the crowd stand with its speakers, the mystery room across the
// road, the eagle on its perch, crates with an explosion, birds, a horn and a windsock.
#include <string>

#include "engine/Vector3.h"

namespace engine { class GameObject; }
namespace content::tracks { struct TrackSpec; }

namespace content {

// Where the scenery stands (world positions the player tests look at).
struct SceneryPlaces {
    static constexpr engine::Vector3 kMechanic{-15.0f, 0.0f, 66.0f};
    static constexpr engine::Vector3 kBoards[3] = {{17.0f, 4.5f, 96.0f}, {17.0f, 4.5f, 122.0f}, {17.0f, 4.5f, 148.0f}};
    static constexpr float kRoomFrom = 185.0f, kRoomTo = 215.0f;
    static constexpr engine::Vector3 kPerch{15.0f, 8.0f, 240.0f};
    static constexpr engine::Vector3 kCrates{-17.0f, 0.0f, 255.0f};
    static constexpr float kExplosionDelay = 15.0f;   // seconds after the level is built
};

// Builds the scenery under the track's root (and registers its templates).
void AddAirportScenery(const tracks::TrackSpec& spec, engine::GameObject* root);
// The one-shot burst "Effects/Explosion" and the flash "Effects/ExplosionFlash".
void RegisterSceneryTemplates();

} // namespace content
