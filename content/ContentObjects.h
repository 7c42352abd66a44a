#pragma once
// Small object builders shared by the scene and template builders.

#include <memory>

#include "engine/Color.h"

namespace engine {
class GameObject;
class Material;
}

namespace content {

// A new object under `parent` (at the root without one), active or not.
engine::GameObject* Child(engine::GameObject* parent, const char* name, bool active = true);
// A new material of the named shader in one colour.
std::shared_ptr<engine::Material> ColourMaterial(const char* shader, engine::Color colour);

} // namespace content
