#pragma once
// The sparks of one emitter: each a small quad flying along its own forward axis and dying,
// aged on the real clock (so they keep flying while the game is paused), drawn as a queued
// mesh on layer 0.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine { class Material; class Mesh; }

class sparkMesh : public engine::Behaviour {
public:
    static constexpr int kMaxParts = 100;

    struct part {
        engine::Vector3 pos;
        engine::Quaternion rot;
        engine::Vector3 size;
        float life = 0.0f;
        float speed = 0.0f;
        sparkMesh* aowner = nullptr;
        float sTime = 0.0f;
    };

    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> mat;
    float size = 0.5f;
    float speed = 1.0f;
    float life = 1.0f;
    engine::Vector3 angleOffset;
    engine::Vector3 angleMinRange;
    engine::Vector3 angleMaxRange = engine::Vector3(360.0f, 360.0f, 360.0f);
    int emitionRate = 0;
    std::vector<part> parts;

    // Adds up to amount sparks; the live count may reach kMaxParts + 1.
    void Emit(engine::Vector3 position, int amount);
    void Emit(int amount);
    // One spark as given; refused at kMaxParts live.
    void Emit(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 size, float life, float speed);
    // Rebuilds the shared quad from the size of the spark effect on this object.
    void Reset();

protected:
    void OnStart() override;
    void OnFrame() override;
};
