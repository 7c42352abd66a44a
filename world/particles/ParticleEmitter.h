#pragma once
// The game's CPU particle emitter. Emitter, animator and renderer sit on one object and
// share the emitter's particle store: the emitter adds particles each frame, the animator
// ages, moves and removes them, the renderer draws them when a camera renders the object.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class RandomStream; }

namespace Halvori4 {

class ParticleAnimator;
class ParticleRenderer;
class WorldParticleCollider;

class ParticleEmitter : public engine::Behaviour {
public:
    // One particle; held by value in the store, zero when new.
    struct Particle {
        engine::Vector3 position;        // world space, or the emitter's local space
        engine::Vector3 velocity;        // units per second, same space
        float size = 0.0f;               // drawn edge length
        float rotation = 0.0f;           // radians
        float angularVelocity = 0.0f;    // radians per second
        float energy = 0.0f;             // remaining life, seconds
        float startEnergy = 0.0f;        // life at birth
        engine::Color color;
    };

    // Bookkeeping the animator and renderer read and write.
    struct PrivateParticleInfo {
        engine::Bounds aabb;             // around the live particles (and the space's origin)
        float maxEmitterParticleSize = 0.0f;
        float maxParticleSize = 0.0f;
        float maxEnergy = 0.0f;
        bool useWorldSpace = false;
        bool hadEverEmitOn = false;
        bool isEmitOn = false;
    };

    static constexpr int kMaxParticleCount = 16250;
    static constexpr int kInitialCapacity = 20;

    ParticleEmitter();

    bool emit = false;
    float minSize = 0.0f, maxSize = 0.0f;
    float playbackSpeed = 1.0f;          // multiplies the frame time
    float minEnergy = 0.0f, maxEnergy = 0.0f;
    float minEmission = 0.0f, maxEmission = 0.0f;
    engine::Vector3 worldVelocity;
    engine::Vector3 localVelocity;
    engine::Vector3 rndVelocity;
    float emitterVelocityScale = 0.0f;
    engine::Vector3 tangentVelocity;
    float angularVelocity = 0.0f;        // degrees per second
    float rndAngularVelocity = 0.0f;     // degrees per second
    bool rndRotation = false;            // not read
    bool useWorldSpace = false;
    bool oneShot = false;
    std::vector<Particle> particles;
    PrivateParticleInfo privateInfo;
    float emissionFrac = 0.0f;
    engine::Vector3 emitterPos, previousEmitterPos;
    bool firstFrame = true;
    engine::Ref<ParticleAnimator> animator;
    engine::Ref<WorldParticleCollider> collider;
    engine::Ref<ParticleRenderer> renderer;

    // The store's capacity: 20 at creation, doubled when a single emission finds it full or a
    // bulk one needs more; it never shrinks and caps what a stream holds.
    int capacity() const { return capacity_; }

    void Emit() {}
    // One fully specified particle (rotation and angular velocity in degrees); refused when
    // the store holds kMaxParticleCount.
    void Emit(engine::Vector3 pos, engine::Vector3 dir, float size, float energy, engine::Color color, float rotation,
              float angularVelocity);
    // count new particles, clipped at kMaxParticleCount, set up by SetupParticles.
    void Emit(int count, float inverseFrameTime);
    void TimedEmit(float dt);
    static float CalcInvDeltaTime(float dt) { return dt > 0.00001f ? 1.0f / dt : 1.0f; }
    // Initialises the particles from firstIndex to the end; the base emitter leaves them zero.
    virtual void SetupParticles(std::vector<Particle>& store, engine::Vector3 velocityOffset, engine::Quaternion rotation,
                                int firstIndex);
    void InitParticleEnergy(Particle& p, float dt);

    // The random numbers drawn (the engine-wide stream unless set; not owned).
    engine::RandomStream& random() const;
    void SetRandomStream(engine::RandomStream* stream) { random_ = stream; }
    float Uniform(float min, float max) const;       // both ends included
    engine::Vector3 RandomUnitVector() const;
    engine::Vector3 RandomPointInsideUnitSphere() const;
    engine::Vector3 RandomPointBetweenEllipsoid(engine::Vector3 extents, float minRange) const;
    engine::Vector3 RandomPointInsideEllipsoid(engine::Vector3 extents) const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Vector3 SpacePosition() const;
    void GrowTo(int count);
    int capacity_ = kInitialCapacity;
    engine::RandomStream* random_ = nullptr;
};

} // namespace Halvori4
