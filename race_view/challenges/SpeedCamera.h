#pragma once
// A speed camera beside the track: its trigger child reports each car that passes, a car
// above the limit is fined, the flash lights for a moment and, when asked, a photo is kept.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class Texture2D;
} // namespace engine

class SpeedCamera : public engine::Behaviour {
public:
    static constexpr float kRecheckTime = 0.2f;   // seconds between two checks of one car
    static constexpr float kFlashTime = 0.1f;

    SpeedCamera();

    float speed = 0.0f;   // the limit, km/h
    engine::Ref<engine::Light> light;
    engine::Ref<engine::Camera> camera;
    float onTime = 0.0f;
    bool takePhoto = false;
    std::vector<std::shared_ptr<engine::Texture2D>> view;

    // Fines the car when it passes faster than the limit ("CheckCarSpeed").
    void CheckCarSpeed(engine::GameObject* car);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine TakeScreenshot();
};

// The camera's zone: sends the passing car's body to the camera object.
class SpeedCameraTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> parent;

protected:
    void OnZoneEnter(engine::Collider* other) override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(parent); }
};
