// Likes between the players of an online match.
#include <string>

#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

namespace {

constexpr const char* kDefaultBundle = "com.tavrosk.brimhalt";

} // namespace

// Counts the like on the car and reports it to GameData first, then asks the owner's client to run
// IGotLike. The count and the report therefore stand even when the owner is not found in the room;
// only the call is skipped.
void InitializeMultiplayerTimeTrialMode::Like(NetworkRigidbody* car) {
    if (!car) return;
    ++car->likes;
    GameSessionPlayer* owner = car->owner.get();
    // A car without an owner, or an owner without a bundle, is reported under the default one.
    const std::string bundle = owner && !owner->bundle.empty() ? owner->bundle : std::string(kDefaultBundle);
    GameData::LikeUsed(owner ? owner->profileId : std::string(), bundle);
    BindSession();
    GameSession* s = session.get();
    platform::RoomPlayer* to = s && owner ? s->GetPhotonPlayer(*owner) : nullptr;
    auto* view = s ? s->gameObject()->GetComponent<platform::NetworkView>() : nullptr;
    if (!to || !view) {
        Debug::Log("Like: the car's owner is not in the room");
        return;
    }
    // Addressed to the owner's actor alone; the two strings arrive as IGotLike's sender and
    // bundle.
    NetworkLobby::Client().Call(view->view, "IGotLike", platform::RoomClient::Target::Player,
                                {PlayerPrefsWrapper::GetString("playerName", ""), GameConfig::bundleIdentifier()},
                                to->actor);
}

void InitializeMultiplayerTimeTrialMode::IGotLike(std::int32_t senderActor, const std::string& sender,
                                                  const std::string& bundle) {
    Debug::Log("IGotLike  sender == " + sender + " bundle == " + bundle);
    // The actor number decides who the like is from: an actor unknown to the room ends it, while a
    // differing name is only logged and the label shows the room's nickname.
    const platform::RoomPlayer* from = NetworkLobby::Client().Player(senderActor);
    if (!from) {
        Debug::LogWarning("IGotLike: the sender " + std::to_string(senderActor) + " is not in the room");
        return;
    }
    if (sender != from->nickname)
        Debug::LogWarning("IGotLike: the name \"" + sender + "\" is not its sender's (\"" + from->nickname + "\")");
    GUIManager* hud = GUIManager::instance();
    if (!hud || !hud->likesAnimation) return;
    if (hud->likeLabel) hud->likeLabel->SetText(from->nickname);
    hud->likesAnimation->SetActive(true);
    StartRoutine(HideLikeLater(++likesShown_));
}

// Hides the animation unless a newer like has come. Like 1 waits with shown = 1; if like 2 raises
// likesShown_ to 2 meanwhile, the first wait ends at the check and the animation stays until the
// second one is over.
engine::Routine InitializeMultiplayerTimeTrialMode::HideLikeLater(std::int32_t shown) {
    co_await engine::WaitForSeconds(kLikeShownSeconds);
    if (shown != likesShown_) co_return;
    if (GUIManager* hud = GUIManager::instance())
        if (hud->likesAnimation) hud->likesAnimation->SetActive(false);
}
