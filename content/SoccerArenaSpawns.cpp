/*
 * Builds the two spawn sets of the soccer arena from one table of red places, hands them to a
 * SpawningSystem as modes, and then sets the session's match length.
 */
#include "content/SoccerArenaSpawns.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "session/GameSession.h"
#include "session/arena/SpawningSystem.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kSpawnHeight = 0.5f;

// Red places of each set (x, z) in the red half; blue ones are their mirror across the
// centre line.
struct Place {
    float x, z;
};
constexpr Place kSets[2][3] = {
    {{-20.0f, -40.0f}, {20.0f, -40.0f}, {0.0f, -65.0f}},
    {{-32.0f, -28.0f}, {32.0f, -28.0f}, {0.0f, -55.0f}},
};

// The parent is attached first and the place set afterwards. Yaw is in degrees: 0 leaves a red
// point unturned, 180 turns a blue one round.
engine::Transform* Spawn(GameObject* parent, const std::string& name, Vector3 at, float yaw) {
    GameObject* point = GameObject::Create(name);
    point->transform()->SetParent(parent->transform(), false);
    point->transform()->SetPositionAndRotation(at, Quaternion::Euler(Vector3(0.0f, yaw, 0.0f)));
    return point->transform();
}

} // namespace

void BuildSoccerArenaSpawns(GameObject* main) {
    GameObject* root = GameObject::Create("SpawningSystem");
    auto* spawning = root->AddComponent<SpawningSystem>();
    for (int set = 0; set < 2; ++set) {
        SpawningSystem::SpawningMode mode;
        for (int i = 0; i < 3; ++i) {
            const Place p = kSets[set][i];
            const std::string suffix = std::to_string(set) + "_" + std::to_string(i);
            mode.redSpawns.push_back(Spawn(root, "RedSpawn" + suffix, Vector3(p.x, kSpawnHeight, p.z), 0.0f));
            // Both x and z change sign, so red (-20, -40) pairs with blue (20, 40), and the middle
            // place (0, -65) with (0, 65).
            mode.blueSpawns.push_back(Spawn(root, "BlueSpawn" + suffix, Vector3(-p.x, kSpawnHeight, -p.z), 180.0f));
        }
        spawning->modes.push_back(std::move(mode));
    }
    // With a null main, or one without a GameSession, the spawns are still built and the match
    // length is left alone.
    if (auto* session = main ? main->GetComponent<GameSession>() : nullptr) session->DefaultTime = kSoccerMatchTime;
}

} // namespace content
