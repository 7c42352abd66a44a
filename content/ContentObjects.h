#pragma once
// Small object builders shared by the scene and template builders.

namespace engine { class GameObject; }

namespace content {

// A new object under `parent` (at the root without one), active or not.
engine::GameObject* Child(engine::GameObject* parent, const char* name, bool active = true);

} // namespace content
