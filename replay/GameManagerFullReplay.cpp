#include "core/Debug.h"
#include "replay/GameManager.h"

void GameManager::ShowFullReplay(const std::string& profileId, int replayHash, bool allowLike) {
    Debug::Log("ShowFullReplay " + profileId + " " + std::to_string(replayHash));
    fullReplayCalls.push_back({profileId, replayHash, allowLike});
}
