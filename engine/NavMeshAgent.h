#pragma once
// A navigation-mesh agent reduced to its destination: no mesh and no path-finding yet.
#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    Vector3 destination() const { return destination_; }
    bool SetDestination(Vector3 target);
    bool hasDestination() const { return hasDestination_; }
    void ResetPath() { hasDestination_ = false; }

private:
    Vector3 destination_ = Vector3::zero();
    bool hasDestination_ = false;
};

} // namespace engine
