/*
 * Copies a room player's state into its row and governs the row's kick control. The list calls Set
 * on the row at each pass, and the row passes itself on to the control, which shows or hides
 * itself. A press on the control goes the other way: it finds the row through its direct parent
 * and closes the connection of the actor stored there.
 */
#include "multiplayer/PhotonPlayerInformation.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/Transform.h"
#include "multiplayer/GameRoomService.h"
#include "platform/RoomClient.h"
#include "replay/PropertyTable.h"

namespace {

platform::RoomClient& RowsClient() { return GameRoomService::Client(); }

} // namespace

void PhotonPlayerInformation::Set(platform::RoomPlayer& shown) {
    auto& client = RowsClient();
    name = shown.nickname;
    player = shown.actor;
    // A property of another kind reads as absent.
    if (!shown.customProperties.Contains("readyToStart")) shown.customProperties.Set("readyToStart", false);
    readyToStart = PropertyOr<bool>(shown.customProperties, "readyToStart", false);
    state = PropertyOr<std::string>(shown.customProperties, "state", "");
    // MasterActor is compared only inside a room, so outside one no row counts as the server.
    isServer = client.InRoom() && client.MasterActor() == shown.actor;
    if (auto* kick = QVStandardExt::UTILES::GetComponentBy<PhotonCickPlayer>(transform())) kick->Set(this);
}

platform::RoomPlayer* PhotonPlayerInformation::Shown() const {
    if (player < 0) return nullptr;
    auto& client = RowsClient();
    // The local player is answered from the client directly, before the lookup by actor number.
    if (player == client.LocalPlayer().actor) return &client.LocalPlayer();
    return client.Player(player);
}

bool PhotonPlayerInformation::IsLocal() const { return player >= 0 && player == RowsClient().LocalPlayer().actor; }

void PhotonPlayerInformation::RemapReferences(const engine::ReferenceMap& map) { map.Remap(playerObject); }

PhotonCickPlayer::PhotonCickPlayer() { RegisterMessage("OnPress", &PhotonCickPlayer::OnPress); }

void PhotonCickPlayer::Set(PhotonPlayerInformation* owner) {
    // A row reused for another player shows its control again when that player may be kicked.
    const bool kickable = owner && RowsClient().IsMasterClient() && !owner->IsLocal();
    gameObject()->SetActive(kickable);
}

void PhotonCickPlayer::OnPress(bool pressed) {
    if (!pressed) return;
    engine::Transform* parent = transform()->parent();
    // The row is looked up at the press and not kept from Set, so the kick hits the player the row
    // shows now.
    auto* row = parent ? parent->gameObject()->GetComponent<PhotonPlayerInformation>() : nullptr;
    if (!row || row->player < 0 || row->IsLocal()) return;
    RowsClient().CloseConnection(row->player);
}
