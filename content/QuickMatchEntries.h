#pragma once
// The garage's online entries (quick match, soccer quick match, free roam, the online menu)
// with their buttons drawn in the garage's row.
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

// For the garage scene: the entry objects (scene roots), their buttons drawn under row (the
// garage's row of entries; null: under the entries themselves).
std::vector<engine::GameObject*> BuildQuickMatchEntries(engine::GameObject* row);

} // namespace content
