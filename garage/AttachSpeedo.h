#pragma once
// Feeds a race car's speed (km/h) and engine speed (rpm / 100) to the dial among its
// descendants. Computer-driven cars get a default plate and lose the component; online, the
// cars of other players leave it disabled. Neither shows its dial's corner camera.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class speedMeterGUI;
class CarSound;
namespace engine { class Rigidbody; }

class AttachSpeedo : public engine::Behaviour {
public:
    engine::Ref<speedMeterGUI> speedoMeter;
    engine::Ref<CarSound> carSound;
    float speed = 0.0f;

    // The car's rigid body, looked up once.
    engine::Rigidbody* rigidbody();
    void CleanNumberPlates();

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void HideDial();
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool lookedUp_ = false;
};
