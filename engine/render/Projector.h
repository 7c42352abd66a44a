#pragma once
// A projector: the material it would project and its enabled flag. Nothing is drawn yet.
#include <memory>

#include "engine/Behaviour.h"

namespace engine {

class Material;

class Projector : public Behaviour {
public:
    std::shared_ptr<Material> material;
};

} // namespace engine
