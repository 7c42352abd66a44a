#pragma once
// Added to a car when one of its tyres bursts. A placeholder: it holds its settings and
// reports that it is still in use.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarControl;
class CarVisuals;
class CarWheel;
class puncherTyre;
class sparkMesh;
namespace Halvori4 { class ParticleEmitter; }

class carTyrePuncher : public engine::Behaviour {
public:
    int puncheredWheel = -1;
    engine::Ref<engine::GameObject> puncheredTyre;
    engine::Ref<engine::GameObject> carObject;
    engine::Ref<engine::GameObject> orginalObject;
    engine::Ref<engine::GameObject> burstedAlloyObject;
    engine::Ref<Halvori4::ParticleEmitter> sparksParticles;
    engine::Ref<CarWheel> orginalCarWheel;
    bool carFlipped = false;
    float flipDownTimmer = 5.0f;
    engine::Ref<sparkMesh> sparks;
    engine::Ref<CarControl> cc;
    engine::Ref<CarVisuals> cv;
    engine::Ref<puncherTyre> pt;
    engine::Vector3 oldForce;

    void OnStart() override;
};
