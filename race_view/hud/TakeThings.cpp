/*
 * Builds the on-screen controls when the scene object is created and carries out camera changes.
 * Selecting, toggling and stepping only decide on a camera type; setCam then brings the soccer
 * camera, the two buttons and the anchors on the player's car in line with it. The soccer camera's
 * currentOfList is the shared memory that lets a toggle find its way back from the ball camera.
 */
#include "race_view/hud/TakeThings.h"

#include "car/input/CarControls.h"
#include "car/vehicle/CarMain.h"
#include "race_view/hud/HudGUIManager.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/CarCameras.h"
#include "race_view/cameras/SoccerCamera.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "ui/UILabelAnimated.h"
#include "ui/UILabelFade.h"

engine::Ref<TakeThings> TakeThings::instance;

TakeThings::TakeThings() {
    RegisterMessage("SelectBallCam", &TakeThings::SelectBallCam);
    RegisterMessage("ToggleBallCam", &TakeThings::ToggleBallCam);
    RegisterMessage("NextCamera", &TakeThings::NextCamera);
}

// The way back works because setCam does not store BallCam in currentOfList. Without a soccer
// camera the choice is the ball camera each time.
void TakeThings::ToggleBallCam() {
    SoccerCamera* camera = SoccerCamera::Instance.get();
    if (camera && camera->Current() == CamType::BallCam) setCam(camera->currentOfList);
    else setCam(CamType::BallCam);
}

void TakeThings::NextCamera() {
    if (SoccerCamera* camera = SoccerCamera::Instance.get()) setCam(camera->GetNext());
}

void TakeThings::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(GUI);
    map.Remap(CarControlTemplate);
    map.Remap(CarControlsObj);
    map.Remap(Cam);
    map.Remap(CameraButton);
    map.Remap(BallCamButton);
    map.Remap(mainSession);
    map.Remap(carMain);
    map.Remap(GoldenGoal);
}

void TakeThings::OnCreate() {
    instance = this;
    // The instance is already set here, so the other references stay reachable even when no
    // control set is made.
    if (GameManager::IsFullReplay || !CarControlTemplate) return;
    engine::Transform* parent = Cam ? Cam->gameObject()->transform() : nullptr;
    engine::GameObject* set = engine::Instantiate(CarControlTemplate.get(), parent);
    // Resetting the local transform after parenting puts the copy at the parent's origin with unit
    // scale, whatever the template carried.
    set->transform()->SetLocalPosition(engine::Vector3::zero());
    set->transform()->SetLocalRotation(engine::Quaternion::identity());
    set->transform()->SetLocalScale(engine::Vector3::one());
    CarControlsObj = set->GetComponent<CarControls>();
    // A template without CarControls on its root still leaves its copy in the scene, but nothing
    // sets it up.
    if (!CarControlsObj) return;
    CarControlsObj->IsLayout = false;
    CarControlsObj->Init();
    CarControlsObj->SetCamera(Cam.get());
}

void TakeThings::setCam(CamType camType) {
    SoccerCamera* camera = SoccerCamera::Instance.get();
    if (camera) {
        // Example: with camera A stored, a switch to BallCam leaves A in place, and the next
        // toggle calls setCam with A.
        if (camType != CamType::BallCam) camera->currentOfList = camType;
        camera->SetCurrent(camType);
        if (engine::GameObject* label = CameraButton ? ZDUtiles::findChildByName(CameraButton.get(), "Label") : nullptr) {
            if (auto* animated = label->GetComponent<UILabelAnimated>()) animated->Text(camera->GetCameraName());
            if (auto* fade = label->GetComponent<UILabelFade>()) fade->StartFade();
        }
    }
    if (BallCamButton) {
        // The two children get opposite states from the same test, so one tap never leaves both
        // showing.
        if (engine::GameObject* on = ZDUtiles::findChildByName(BallCamButton.get(), "enable")) on->SetActive(camType == CamType::BallCam);
        if (engine::GameObject* off = ZDUtiles::findChildByName(BallCamButton.get(), "disable")) off->SetActive(camType != CamType::BallCam);
    }
    // The car's anchors are updated even when there is no soccer camera, since this step stands
    // outside that check.
    GameSession* session = GameSession::Instance.get();
    if (session && session->PlayerCar()) {
        if (auto* anchors = session->PlayerCar()->GetComponent<CarCameras>()) anchors->SetCamType(camType);
    }
}
