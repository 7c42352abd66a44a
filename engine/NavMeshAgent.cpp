#include "engine/NavMeshAgent.h"

namespace engine {

bool NavMeshAgent::SetDestination(Vector3 target) {
    destination_ = target;
    hasDestination_ = true;
    return true;
}

} // namespace engine
