#pragma once
// The scene "TestLevel": the test arena with the session objects and one of each level
// object (portals, mirror pair, trigger volumes, gravitron, cones, NOS gift, supply point,
// shatter screens with their preloader, collidable effect objects) and "MainCamera".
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
// The level objects alone (without the arena and the session objects).
engine::GameObject* BuildTestLevelObjects();
void RegisterTestLevel();

} // namespace content
