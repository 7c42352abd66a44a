#pragma once
// The chase camera rig of driving scenes and the camera anchors of the test car.
namespace engine { class GameObject; }

namespace content {

// Built and activated: the rig with its child camera (intro clip, fade overlay, lens flare,
// boost effect, the numbered photo filters, the safe-area fit), shake animator, director pose, the five follow scripts and the obstacle
// pull-in child. The intro clip lasts kIntroLength seconds.
engine::GameObject* BuildCameraRig();
constexpr float kIntroLength = 3.0f;
// The anchors every car carries: CarCameras with "OnboardCamPos", "CamLookat", "BallDirMarker"
// and "ConeMarker" (the last two turn toward the ball).
void AddCarCameras(engine::GameObject* car);
// The black camera behind every other, kept for the whole run (the splash makes it once).
engine::GameObject* BuildBackgroundCamera();
// The template "CameraRig" and the key bindings of the free-move axes.
void RegisterCameraRigContent();

} // namespace content
