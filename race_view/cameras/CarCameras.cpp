/*
 * Finds a car's camera anchors and its two direction markers, hides the markers, and shows the one
 * that fits the camera type. A routine started at the end of the setup waits for the ball and then
 * gives it to both markers as target. Each marker eases a look point toward its target in real
 * time.
 */
#include "race_view/cameras/CarCameras.h"

#include "core/QVStandardExtUtiles.h"
#include "core/ZDUtiles.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "race_view/cameras/PluginBridge.h"

using engine::Vector3;

void LookAtTheTarget::OnAwake() { lastRealtime = engine::Time::realtimeSinceStartup(); }

// Each call restarts the measurement, so a second call in the same frame would take time away from
// the first.
float LookAtTheTarget::getRealDeltaTime() {
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - lastRealtime;
    lastRealtime = now;
    return elapsed;
}

void LookAtTheTarget::OnStart() {
    engine::Transform* self = transform();
    currentTargetPos = target ? target->transform()->position() : self->position() + self->forward();
    lastRealtime = engine::Time::realtimeSinceStartup();
}

void LookAtTheTarget::OnFrame() {
    const float e = getRealDeltaTime();
    // The time is taken before this test so that skipped frames still advance the clock. A gap
    // above half a second is dropped, because the marker would otherwise jump; a 0.02 s frame at
    // speed 1 closes 2% of the distance.
    if (e > 0.5f || !target) return;
    currentTargetPos += (target->transform()->position() - currentTargetPos) * e * moveSpeed;
    transform()->LookAt(currentTargetPos);
}

void CarCameras::OnStart() {
    using QVStandardExt::UTILES;
    BallDirMarker = UTILES::findChildByName<LookAtTheTarget>(gameObject(), "BallDirMarker");
    ConeMarker = UTILES::findChildByName<LookAtTheTarget>(gameObject(), "ConeMarker");
    if (BallDirMarker) BallDirMarker->gameObject()->SetActive(false);
    if (ConeMarker) ConeMarker->gameObject()->SetActive(false);
    // Anchors already linked are kept; the search by name only fills empty ones.
    if (!FixedCamPos) FixedCamPos = ZDUtiles::findChildByName(gameObject(), "OnboardCamPos", false);
    if (!CamLookAt) CamLookAt = ZDUtiles::findChildByName(gameObject(), "CamLookat", false);
    StartRoutine(WaitForBall());
}

engine::Routine CarCameras::WaitForBall() {
    while (!PluginBridge::BallTransform) co_await engine::NextFrame();
    engine::GameObject* ball = PluginBridge::BallTransform.get();
    if (BallDirMarker) BallDirMarker->target = ball;
    if (ConeMarker) ConeMarker->target = ball;
}

void CarCameras::SetCamType(CamType cam) {
    if (ConeMarker) ConeMarker->gameObject()->SetActive(cam == CamType::DashCam);
    if (BallDirMarker) BallDirMarker->gameObject()->SetActive(cam == CamType::FrontCam);
}
