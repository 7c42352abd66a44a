#pragma once
// The garage's first screen: a closed shutter the player opens by dragging its handle past
// half the screen width. Released earlier, the handle slides back to the left edge.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class Collider;
}
class ShutterClass;

class SilderShutter : public engine::Behaviour {
public:
    SilderShutter();

    engine::Ref<engine::GameObject> dragObject;
    engine::Ref<engine::GameObject> particles;
    engine::Ref<engine::Camera> cam;
    float openningDuration = 3.0f;
    static engine::Ref<SilderShutter> Instance;
    int dragFingerIndex = -1;
    engine::Ref<ShutterClass> sc;

    static constexpr float kSlideBackSpeed = 1000.0f;   // screen pixels per second

    engine::Collider* collider();
    void open_now();
    engine::GameObject* PickObject(engine::Vector2 screenPoint);
    engine::Vector3 GetWorldPos(engine::Vector2 screenPoint);

    void OnFingerDragBegin(int finger, engine::Vector2 position, engine::Vector2 startPosition);
    void OnFingerDragMove(int finger, engine::Vector2 position, engine::Vector2 delta);
    void OnFingerDragEnd(int finger, engine::Vector2 position);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::Collider> _collider;
    engine::EventToken dragBegin_, dragMove_, dragEnd_;
};
