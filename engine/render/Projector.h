#pragma once
// A projector: the material it would project, its reach and its enabled flag. Nothing is
// projected yet.
#include <memory>

#include "engine/Behaviour.h"

namespace engine {

class Material;

class Projector : public Behaviour {
public:
    std::shared_ptr<Material> material;
    float farClipPlane = 100.0f;
};

} // namespace engine
