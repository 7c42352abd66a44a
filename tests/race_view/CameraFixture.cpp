/*
 * Builds a fresh race scene for each camera test and resets the state that outlives it. SetUp
 * registers layers and content before building the arena, the session objects and the rig, then
 * keeps pointers to the session and the rig. The car and ball helpers attach their objects to that
 * session, so they need SetUp to have run, and FlatGround needs a car from MakePlayerCar first.
 */
#include "CameraFixture.h"

#include "car/vehicle/CarControl.h"
#include "content/CameraRigContent.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "race_view/cameras/CameraObstruct.h"
#include "race_view/cameras/Director.h"
#include "race_view/cameras/PluginBridge.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/cameras/SpectatorGui.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"

void CameraFixture::SetUp() {
    EngineFixture::SetUp();
    Debug::Enable = true;
    Director::IsVisible = false;
    SpectatorGui::shouldFollow = false;
    PluginBridge::BallTransform = nullptr;
    content::RegisterPhysicsLayers();
    content::RegisterSessionContent();
    content::RegisterCameraRigContent();
    content::BuildTestArena();
    content::BuildSessionObjects();
    session = GameSession::Instance.get();
    rig = content::BuildCameraRig()->GetComponent<SoccerCamera>();
}

void CameraFixture::TearDown() {
    // These are statics, not scene objects, so a value left here would carry over into the next
    // test.
    PluginBridge::BallTransform = nullptr;
    Director::IsVisible = false;
    SpectatorGui::shouldFollow = false;
    engine::Input::ResetForTests();
    EngineFixture::TearDown();
}

NetworkBall* CameraFixture::MakeBall(engine::Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create("SoccerBall");
    object->transform()->SetPosition(at);
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // Kinematic and free of gravity, the ball stays where the test puts it while frames run.
    body->SetIsKinematic(true);
    auto* ball = object->AddComponent<NetworkBall>();
    ball->rigidbody = body;
    session->myBall = ball;
    PluginBridge::BallTransform = object;
    return ball;
}

engine::GameObject* CameraFixture::MakePlayerCar(engine::Vector3 at) {
    car = content::BuildTestCar(at);
    control = car->GetComponent<CarControl>();
    session->SetPlayerCar(car);
    return car;
}

void CameraFixture::FlatGround(bool grounded) {
    control->grounded = grounded;
    control->wallWalk = false;
    control->contactForward = engine::Vector3::forward();
    control->contactNoraml = engine::Vector3::up();
}
