#pragma once
// Switches every wheel flame creator below it on or off.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarControl;
namespace engine { class GameObject; }

class FlameCreator : public engine::Behaviour {
public:
    float creationDist = 1.0f;
    // Kept, not read.
    bool fireItUp = false;
    engine::Ref<CarControl> carControl;
    float elapsedTime = 0.0f;
    engine::Ref<engine::GameObject> roundParticlePrefab;
    float fireTime = 10.0f;

    bool onFire() const { return _onFire; }
    void SetOnFire(bool value);

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool _onFire = false;
};
