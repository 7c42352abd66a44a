/*
 * Hands out a team's start place from the set that currentMode selects, through the instance
 * registered on creation.
 */
#include "session/arena/SpawningSystem.h"

#include <algorithm>

#include "engine/Transform.h"

engine::Ref<SpawningSystem> SpawningSystem::instance;

void SpawningSystem::OnCreate() { instance = this; }

void SpawningSystem::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

engine::Transform* SpawningSystem::GetSpawn(FootballTeam team, int index) const {
    if (currentMode < 0 || currentMode >= static_cast<int>(modes.size())) return nullptr;
    const SpawningMode& set = modes[static_cast<std::size_t>(currentMode)];
    const auto& list = team == FootballTeam::Blue ? set.blueSpawns : set.redSpawns;
    // Has to come before the clamp, whose upper bound would otherwise be -1. With three spawns,
    // index 5 gives the last and -1 the first.
    if (list.empty()) return nullptr;
    const int last = static_cast<int>(list.size()) - 1;
    return list[static_cast<std::size_t>(std::clamp(index, 0, last))].get();
}
