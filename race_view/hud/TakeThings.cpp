#include "race_view/hud/TakeThings.h"

#include "car/input/CarControls.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/CarCameras.h"
#include "race_view/cameras/SoccerCamera.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"

engine::Ref<TakeThings> TakeThings::instance;

void TakeThings::OnCreate() {
    instance = this;
    if (GameManager::IsFullReplay || !CarControlTemplate) return;
    engine::Transform* parent = Cam ? Cam->gameObject()->transform() : nullptr;
    engine::GameObject* set = engine::Instantiate(CarControlTemplate.get(), parent);
    set->transform()->SetLocalPosition(engine::Vector3::zero());
    set->transform()->SetLocalRotation(engine::Quaternion::identity());
    set->transform()->SetLocalScale(engine::Vector3::one());
    CarControlsObj = set->GetComponent<CarControls>();
    if (!CarControlsObj) return;
    CarControlsObj->IsLayout = false;
    CarControlsObj->Init();
    CarControlsObj->SetCamera(Cam.get());
}

void TakeThings::setCam(CamType camType) {
    SoccerCamera* camera = SoccerCamera::Instance.get();
    if (camera) {
        if (camType != CamType::BallCam) camera->currentOfList = camType;
        camera->SetCurrent(camType);
        if (CameraButton) {
            if (auto* label = ZDUtiles::findChildByName<engine::UILabel>(CameraButton.get(), "Label", false)) {
                label->SetText(camera->GetCameraName());
            }
        }
    }
    if (BallCamButton) {
        if (engine::GameObject* on = ZDUtiles::findChildByName(BallCamButton.get(), "enable")) on->SetActive(camType == CamType::BallCam);
        if (engine::GameObject* off = ZDUtiles::findChildByName(BallCamButton.get(), "disable")) off->SetActive(camType != CamType::BallCam);
    }
    GameSession* session = GameSession::Instance.get();
    if (session && session->PlayerCar()) {
        if (auto* anchors = session->PlayerCar()->GetComponent<CarCameras>()) anchors->SetCamType(camType);
    }
}
