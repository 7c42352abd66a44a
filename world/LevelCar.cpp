/*
 * Tells level objects whether a collider is a car's and finds the car component above it; a null
 * collider, or one without an object, gives false or null.
 */
#include "world/LevelCar.h"

#include <cctype>
#include <string>

#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "multiplayer/NetworkRigidbody.h"

namespace LevelCar {

bool IsCarCollider(const engine::Collider* collider) {
    if (!collider || !collider->gameObject()) return false;
    const std::string& name = collider->gameObject()->name();
    static constexpr char kName[] = "carcolider";
    // sizeof counts the terminating zero, hence the minus one. Equal lengths also keep the loop's
    // index inside kName.
    if (name.size() != sizeof(kName) - 1) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kName[i]) return false;
    return true;
}

CarControl* CarOf(const engine::Collider* collider) {
    return collider && collider->gameObject() ? collider->gameObject()->GetComponentInParent<CarControl>() : nullptr;
}

NetworkRigidbody* NetworkCarOf(const engine::Collider* collider) {
    return collider && collider->gameObject() ? collider->gameObject()->GetComponentInParent<NetworkRigidbody>()
                                              : nullptr;
}

} // namespace LevelCar
