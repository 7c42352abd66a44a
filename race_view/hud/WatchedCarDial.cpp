/*
 * Compares the dial's car with the session's player car at start and in each late frame, and
 * switches the camera and the dial only where their state differs.
 */
#include "race_view/hud/WatchedCarDial.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "session/GameSession.h"

engine::Camera* WatchedCarDial::camera() {
    // The flag records the attempt, not the result, so a dial without a camera is not searched
    // again each frame.
    if (!lookedUp_) {
        lookedUp_ = true;
        camera_ = gameObject()->GetComponent<engine::Camera>();
    }
    return camera_.get();
}

void WatchedCarDial::Follow() {
    const GameSession* session = GameSession::Instance.get();
    if (!session) return;   // no watcher to follow: the content's and the feeder's choice stands
    // The first test keeps an unset car from matching a session that has no player car.
    const bool shown = car && car.get() == session->PlayerCar();
    if (engine::Camera* own = camera(); own && own->enabled() != shown) own->SetEnabled(shown);
    if (dial && dial->activeSelf() != shown) dial->SetActive(shown);
}

void WatchedCarDial::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(car);
    map.Remap(dial);
    map.Remap(camera_);
}
