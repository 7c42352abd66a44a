/*
 * Draws one player row and keeps it current. Fix saves the template's look once and starts
 * Refresh, which about once a second redraws the row from the PhotonPlayerInformation on the same
 * object and then shows a ping. The local player's ping is measured here and sent to the room,
 * while the others' are read from NetworkLobby. Apart from that, OnFrame moves the row's scale
 * towards targetScale, which the list sets.
 */
#include "multiplayer/PhotonUpdatePlayerIcon.h"

#include <string>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonPlayerInformation.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

void ShowWidget(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Moves in a straight line by at most step. From height 0 to 1 with a step of 0.25, k is 0.25 and
// so is the new height. Within one step of the goal the goal itself is returned, so the scale does
// not overshoot and a zero length is never divided by.
engine::Vector3 MoveTowards(engine::Vector3 from, engine::Vector3 to, float step) {
    const engine::Vector3 d(to.x - from.x, to.y - from.y, to.z - from.z);
    const float length = d.magnitude();
    if (length <= step || length <= 0.0f) return to;
    const float k = step / length;
    return {from.x + d.x * k, from.y + d.y * k, from.z + d.z * k};
}

} // namespace

void PhotonUpdatePlayerIcon::OnStart() {
    ShowWidget(readyLabel, false);
    ShowWidget(startLabel, false);
    ShowWidget(waitingLabel, false);
}

void PhotonUpdatePlayerIcon::OnFrame() {
    const engine::Vector3 now = transform()->localScale();
    // Scaling by the frame time keeps the growth equally fast at any frame rate.
    transform()->SetLocalScale(MoveTowards(now, targetScale, kGrowPerSecond * engine::Time::deltaTime()));
}

void PhotonUpdatePlayerIcon::Fix() {
    // Captured on the first call only. Later the label may be red and the background may carry
    // "_d", and a second capture would take those for the template's.
    if (!captured_) {
        captured_ = true;
        if (nameLabel) nameColour_ = nameLabel->color();
        if (background) backgroundFile_ = background->File();
    }
    // The list calls Fix at each pass, so the old loop has to end before a new one starts, or the
    // loops would pile up.
    StopRoutine(refresh_);
    refresh_ = StartRoutine(Refresh());
}

void PhotonUpdatePlayerIcon::ShowRow(const PhotonPlayerInformation& row) {
    if (nameLabel) {
        nameLabel->SetTextKey(row.name);
        // A row reused for another player takes the template's colour back.
        nameLabel->SetColor(row.IsLocal() ? engine::Color(1.0f, 0.0f, 0.0f, 1.0f) : nameColour_);
    }
    ShowWidget(readyLabel, false);
    ShowWidget(startLabel, false);
    ShowWidget(waitingLabel, true);
    if (icon) icon->gameObject()->SetActive(row.isServer);
    if (background && !backgroundFile_.empty())
        background->SetFile(row.readyToStart ? backgroundFile_ + "_d" : backgroundFile_);
    // A row that is not ready keeps the waiting label set above. A ready one swaps it for the
    // start label if it is the master's, else for the ready label.
    if (!row.readyToStart) return;
    ShowWidget(waitingLabel, false);
    // Asked of the client again, since row.isServer is only as fresh as the last Set.
    const bool master = GameRoomService::Client().InRoom() && row.player == GameRoomService::Client().MasterActor();
    ShowWidget(startLabel, master);
    ShowWidget(readyLabel, !master);
}

namespace {
// A report counts as a second's own a frame or two early (the routine waits whole seconds).
constexpr float kOwnPingEvery = 0.95f;
} // namespace

engine::Routine PhotonUpdatePlayerIcon::Refresh() {
    engine::Ref<NetworkLobby> lobby(NetworkLobby::Get());
    for (;;) {
        auto* row = GetComponent<PhotonPlayerInformation>();
        if (!row) co_return;
        ShowRow(*row);
        auto& client = GameRoomService::Client();
        if (!client.IsConnected()) co_await engine::WaitForSeconds(0.2f);
        int ping = 0;
        if (row->IsLocal()) {
            ping = client.RoundTripTime();
            const float now = engine::Time::time();
            // The time of the last report outlives a restart of this routine, so the restarts by
            // Fix do not add reports: after one sent at 1.5 s, a restart at 2.0 s sends nothing,
            // as 0.5 is below 0.95. A negative time means none was sent yet.
            const bool due = pingSentAt_ < 0.0f || now - pingSentAt_ >= kOwnPingEvery;
            if (client.InRoom() && lobby && due) {
                pingSentAt_ = now;
                // The report carries the actor and the nickname, the same pair by which
                // GetPlayerPing is asked for other players' rows.
                client.Call(lobby->View().view, "setPlayerPing", platform::RoomClient::Target::All,
                            {platform::ActorRef{row->player}, client.LocalPlayer().nickname, static_cast<std::int32_t>(ping)});
            }
        } else if (lobby) {
            ping = lobby->GetPlayerPing(row->player, row->name);
        }
        if (pingLabel) pingLabel->SetTextKey(std::to_string(ping));
        co_await engine::WaitForSeconds(1.0f);
    }
}

void PhotonUpdatePlayerIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(background);
    map.Remap(nameLabel);
    map.Remap(pingLabel);
    map.Remap(readyLabel);
    map.Remap(startLabel);
    map.Remap(waitingLabel);
}
