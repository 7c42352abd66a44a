/*
 * Records and logs a watcher's likes in a list that lasts for the whole run. Nothing is recorded
 * without a car or while the online match's set-up has no instance.
 */
#include "session/modes/WatcherLike.h"

#include "core/Debug.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameSessionPlayer.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

namespace watcher_like {
namespace {
// Built on first use; a car liked twice is listed twice.
std::vector<engine::Ref<NetworkRigidbody>>& List() {
    static std::vector<engine::Ref<NetworkRigidbody>> sent;
    return sent;
}
} // namespace

void Send(NetworkRigidbody* car) {
    if (!car || !InitializeMultiplayerTimeTrialMode::instance) return;
    List().emplace_back(car);
    Debug::Log("like for " + std::string(car->owner ? car->owner->name : std::string("?")));
}

const std::vector<engine::Ref<NetworkRigidbody>>& Sent() { return List(); }

void ResetForTests() { List().clear(); }

} // namespace watcher_like
