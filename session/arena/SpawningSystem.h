#pragma once
// The arena's team start places: sets of red and blue spawn transforms, one set in use at a
// time; the session picks the set from the team scores so the start places change with
// every goal.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "replay/FootballTeam.h"

namespace engine { class Transform; }

class SpawningSystem : public engine::Behaviour {
public:
    struct SpawningMode {
        std::vector<engine::Ref<engine::Transform>> redSpawns;
        std::vector<engine::Ref<engine::Transform>> blueSpawns;
    };

    static engine::Ref<SpawningSystem> instance;

    std::vector<SpawningMode> modes;
    int currentMode = 0;

    // The current set's blue list for Blue, its red list for any other team; the index is
    // clamped into the list; null for an empty list or when there is no such set.
    engine::Transform* GetSpawn(FootballTeam team, int index) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
