#pragma once
// A navigation-mesh agent without a mesh: it moves its object on the horizontal plane straight
// towards its destination, ramping up to `speed` by `acceleration` and turning towards its
// motion by `angularSpeed`; no paths are found round obstacles.
#include "engine/Behaviour.h"
#include "engine/Vector3.h"

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;                 // metres per second
    float acceleration = 8.0f;          // metres per second squared
    float angularSpeed = 120.0f;        // degrees per second
    float stoppingDistance = 0.0f;
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;
    bool autoTraverseOffMeshLink = true;

    Vector3 destination() const { return destination_; }
    bool SetDestination(Vector3 target);
    bool hasDestination() const { return hasDestination_; }
    void ResetPath() { hasDestination_ = false; velocity_ = Vector3::zero(); }
    Vector3 velocity() const { return velocity_; }
    void Stop() { isStopped = true; velocity_ = Vector3::zero(); }
    void Resume() { isStopped = false; }
    // The horizontal distance left to the destination (0 without one).
    float remainingDistance() const;

protected:
    void OnFrame() override;

private:
    Vector3 destination_ = Vector3::zero();
    Vector3 velocity_ = Vector3::zero();
    bool hasDestination_ = false;
};

} // namespace engine
