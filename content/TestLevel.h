#pragma once
// The scene "TestLevel", a free-drive track: the driving scene (session, chase camera, road
// HUD) on a concrete lot with one of each level object (portals, mirror pair, trigger
// volumes, gravitron, cones, NOS gift, supply point, shatter screens with their preloader,
// collidable effect objects), each drawn in generated colours.
#include "engine/Vector3.h"

namespace engine { class GameObject; }

namespace content {

// Camera obstacles beside "goal" (14), and the area cones are never placed on.
constexpr int kLayerCameraObstacle = 18;
constexpr int kLayerCarSpawnArea = 19;
constexpr int kLayerCameraObstacleLarge = 22;

// Names layers 18, 19 and 22 ("CameraObstacle", "carSpawnArea", "CameraObstacleLarge").
void RegisterLevelLayers();
// The templates "NosGift", "NosCollectEffect", "SupplyCrate", "CrashEffect" and the
// screen shader "Shatter/Fresnel".
void RegisterLevelTemplates();
// A breakable screen: root (trigger box, audio, ShatterScreen) with "Intact" and the
// inactive "Broken" holding four pieces (with trail renderers when asked).
engine::GameObject* BuildShatterScreen(const char* name, bool tnt, bool trails = false);
// The level objects alone (without the arena and the session objects). The camera tagged
// "MainCamera" is the level's own "MainCamera", or without it the driving scene's chase camera.
engine::GameObject* BuildTestLevelObjects(bool ownCamera = true);
void RegisterTestLevel();
// Where the player's car starts: on the road, facing the portal 40 m ahead.
engine::Vector3 TestLevelStartPosition();

} // namespace content
