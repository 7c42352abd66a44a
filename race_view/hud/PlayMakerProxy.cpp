/*
 * Polls the Return key each frame and starts the session if its tutorial object is active in the
 * hierarchy. A separate routine, registered by name, switches the camera to the ball.
 */
#include "race_view/hud/PlayMakerProxy.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/UICamera.h"
#include "race_view/hud/TakeThings.h"
#include "session/GameSession.h"

PlayMakerProxy::PlayMakerProxy() { RegisterRoutine("EnableCamera", &PlayMakerProxy::EnableCamera); }

// Looked up once: if there is no session yet, OnFrame does nothing until the field is set.
void PlayMakerProxy::OnStart() { session = GameSession::Instance; }

void PlayMakerProxy::OnFrame() {
    if (!session || !session->tutorialObject || !session->tutorialObject->activeInHierarchy()) return;
    if (!engine::Input::GetKeyDown(engine::KeyCode::Return)) return;
    // The UI selection is dropped before the session starts, so no control keeps the focus.
    engine::UICamera::SetSelectedObject(nullptr);
    session->SessionStart();
}

engine::Routine PlayMakerProxy::EnableCamera() {
    Debug::LogError("========================= is this used ????????????????");
    if (TakeThings* things = TakeThings::instance.get()) things->setCam(CamType::BallCam);
    co_return;
}
