/*
 * Holds a local pro-mode flag, writes it to the room's properties on a tap and shows the icon that
 * matches. The tap and a change of master both draw through ShowState. The flag is not read back
 * from the room, so a new master sees the value this object holds.
 */
#include "multiplayer/ProModeButton.h"

#include "core/Debug.h"
#include "multiplayer/GameRoomService.h"
#include "platform/RoomClient.h"
#include "replay/PropertyTable.h"

ProModeButton::ProModeButton() { RegisterMessage("OnClick", &ProModeButton::OnClick); }

// registered_ is left at false here, so a copy adds itself as a callback target in its own
// OnActivated.
ProModeButton::ProModeButton(const ProModeButton& other)
    : engine::Behaviour(other), platform::MatchmakingCallbacks(), platform::InRoomCallbacks(), icon(other.icon),
      icon_d(other.icon_d), label(other.label), isPro(other.isPro) {}

void ProModeButton::OnCreate() {
    instance = this;
    Debug::LogError("Is this used");
    engine::Destroy(gameObject());
}

void ProModeButton::OnActivated() {
    auto& client = GameRoomService::Client();
    // The two interfaces are separate targets with their own pointers, so removal has to use the
    // same two casts.
    client.AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    client.AddCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
    registered_ = true;
}

void ProModeButton::OnDeactivated() {
    if (!registered_) return;
    registered_ = false;
    if (auto* client = platform::RoomClient::Game()) {
        client->RemoveCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
        client->RemoveCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
    }
}

void ProModeButton::ShowState(bool visible) {
    if (icon) icon->SetActive(visible && isPro);
    // While visible, exactly one of the two icons is on.
    if (icon_d) icon_d->SetActive(visible && !isPro);
    if (label) label->SetActive(visible);
}

void ProModeButton::OnClick() {
    auto& client = GameRoomService::Client();
    if (!client.IsMasterClient()) return;
    isPro = !isPro;
    client.SetRoomProperties(PropertyTable{{std::string("proMode"), isPro}});
    ShowState(true);
}

void ProModeButton::OnJoinedRoom() { engine::Destroy(gameObject()); }

void ProModeButton::OnMasterClientSwitched(const platform::RoomPlayer&, std::int32_t) {
    ShowState(GameRoomService::Client().IsMasterClient());
}

void ProModeButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(icon_d);
    map.Remap(label);
}
