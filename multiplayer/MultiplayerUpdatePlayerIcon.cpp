/*
 * Fills one player's row in the lobby and handles the button that kicks that player. Fix copies
 * the row's data component into the labels and pictures once, then starts a routine that rewrites
 * only the ping label, so other data set later needs another Fix to show. The kick control sits on
 * a child object of the row and finds its player through the parent. Both sides rely on IsLocal to
 * treat the player's own row differently.
 */
#include "multiplayer/MultiplayerUpdatePlayerIcon.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

// A row still at -1 is never local, whatever actor number the client reports.
bool MultiplayerPlayerInformation::IsLocal() const {
    return player >= 0 && player == GameRoomService::Client().LocalPlayer().actor;
}

void MultiplayerPlayerInformation::RemapReferences(const engine::ReferenceMap& map) { map.Remap(playerObject); }

void MultiplayerUpdatePlayerIcon::Fix() {
    auto* row = GetComponent<MultiplayerPlayerInformation>();
    if (!row) return;
    if (nameLabel) {
        nameLabel->SetTextKey(row->name);
        if (row->IsLocal()) nameLabel->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
    if (stateLabel) stateLabel->SetTextKey(row->state);
    if (icon) icon->gameObject()->SetActive(row->isServer);
    // Comes after the plain state text above because "Started" or "Ready" replaces it.
    if (row->readyToStart) {
        if (background) background->SetFile(background->File() + "_d");
        const auto& client = GameRoomService::Client();
        const bool master = client.InRoom() && row->player == client.MasterActor();
        if (stateLabel) stateLabel->SetTextKey(master ? "Started" : "Ready");
    }
    // The running routine is stopped first, so repeated calls leave one refresh writing the label.
    StopRoutine(refresh_);
    refresh_ = StartRoutine(RefreshPing());
}

engine::Routine MultiplayerUpdatePlayerIcon::RefreshPing() {
    for (;;) {
        // Looked up anew on each pass, since the row's data may go during the wait; the routine
        // then ends.
        auto* row = GetComponent<MultiplayerPlayerInformation>();
        if (!row) co_return;
        // Every client, the master too, shows the ping the player itself reported; nothing is sent.
        std::string text = "-";
        // The local row, and each row while there is no lobby, keeps "-".
        if (!row->IsLocal())
            if (auto* lobby = NetworkLobby::Get()) text = std::to_string(lobby->GetPlayerPing(row->player, row->name));
        if (pingLabel) pingLabel->SetTextKey(text);
        co_await engine::WaitForSeconds(1.0f);
    }
}

void MultiplayerUpdatePlayerIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(background);
    map.Remap(nameLabel);
    map.Remap(stateLabel);
    map.Remap(pingLabel);
}

MultiplayerCickPlayer::MultiplayerCickPlayer() { RegisterMessage("OnPress", &MultiplayerCickPlayer::OnPress); }

void MultiplayerCickPlayer::Set(MultiplayerPlayerInformation* owner) {
    if (owner && owner->IsLocal()) gameObject()->SetActive(false);
}

void MultiplayerCickPlayer::OnPress(bool pressed) {
    if (!pressed) return;
    engine::Transform* parent = transform()->parent();
    // Without a parent, or with one that carries no player data, a press does nothing.
    auto* row = parent ? parent->gameObject()->GetComponent<MultiplayerPlayerInformation>() : nullptr;
    if (!row || row->player < 0 || row->IsLocal()) return;
    GameRoomService::Client().CloseConnection(row->player);
}

void HostInformation::RemapReferences(const engine::ReferenceMap& map) { map.Remap(grid); }
