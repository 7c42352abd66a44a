#include "car/input/motionsStick.h"

#include <cmath>

std::map<std::string, engine::Vector3> motionsStick::inputForces;
engine::Vector3 motionsStick::lastCheckValue;

bool motionsStick::getForceActive(const std::string& name, engine::Vector3& force) {
    lastCheckValue = engine::Vector3::zero();
    const auto it = inputForces.find(name);
    if (it == inputForces.end()) return false;
    const engine::Vector3 entry = it->second;
    const bool active = entry.z != 0.0f;
    if (active) {
        lastCheckValue = engine::Vector3(entry.x, entry.y, 0.0f);
        force = engine::Vector3(std::sqrt(entry.x * entry.x + entry.y * entry.y), std::atan2(entry.y, entry.x), 0.0f);
    }
    return active;
}
