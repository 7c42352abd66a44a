#pragma once
// The per-scene HUD references: the on-screen control set made at scene start under the HUD
// camera (never in a full replay), the camera buttons and the switch of the chase camera.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "race_view/cameras/CamType.h"

class GUIManager;
class CarControls;
class CarMain;
class GameSession;
namespace engine { class Camera; }

class TakeThings : public engine::Behaviour {
public:
    static engine::Ref<TakeThings> instance;

    engine::Ref<GUIManager> GUI;
    engine::Ref<engine::GameObject> CarControlTemplate;
    engine::Ref<CarControls> CarControlsObj;
    engine::Ref<engine::Camera> Cam;
    engine::Ref<engine::GameObject> CameraButton;    // with a child "Label"
    engine::Ref<engine::GameObject> BallCamButton;   // with children "enable" and "disable"
    engine::Ref<GameSession> mainSession;
    engine::Ref<CarMain> carMain;
    engine::Ref<engine::GameObject> GoldenGoal;

    void setCam(CamType camType);
    void SelectBallCam() { setCam(CamType::BallCam); }
    // From the ball camera back to the last camera chosen, else to the ball camera.
    void ToggleBallCam();
    void NextCamera();

    TakeThings();

protected:
    void OnCreate() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
