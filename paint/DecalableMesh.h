#pragma once
// Marks a mesh of a car whose textures take decals: which material slots (none listed: all),
// whether it lets decals through, and the slots' main textures collected by the projector.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Renderer;
class Texture;
} // namespace engine

class DecalableMesh : public engine::Behaviour {
public:
    std::vector<std::int32_t> materials;
    bool PaintThrough = false;
    std::vector<std::shared_ptr<engine::Texture>> textures;

    // The renderer on the same object, looked up on first use.
    engine::Renderer* renderer();

private:
    engine::Ref<engine::Renderer> renderer_;
    bool looked_ = false;
};
