/*
 * Shows one room in the browser list, taken from a lobby listing or a web room, and animates the
 * cell open. Both setRoom paths go through Bind, which prepares the cell once and hands the room
 * to the join and watch controls, and then through Fill, which turns the room's properties into
 * labels, icons and markers. Step runs every frame and at the end of each setRoom: it grows a cell
 * that has a room and collapses an empty one. Fill relies on Bind having set the join control and
 * the current room.
 */
#include "multiplayer/PhotonHostIcon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ConfigFile.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "menus/TrackListData.h"
#include "multiplayer/JoinWatchButton.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonRoomGui.h"
#include "multiplayer/RoomExt.h"
#include "multiplayer/RoomJoiner.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

// Null parts are ignored here and in the two helpers below, so a cell layout may leave them out.
void ShowCellPart(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

template <class T>
void ShowCellWidget(const engine::Ref<T>& widget, bool on) {
    if (widget) widget->gameObject()->SetActive(on);
}

void SetCellLabel(engine::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string CellText(const PropertyTable& props, const char* key, const std::string& fallback = "") {
    return PropertyOr<std::string>(props, key, fallback);
}

} // namespace

// Runs once, from the first Bind. The full scale has to be saved before the height is set to 0, or
// Step would have 0 as its target and the cell would never open.
void PhotonHostIcon::Setup() {
    if (inited) return;
    inited = true;
    targetScale = transform()->localScale();
    engine::Vector3 collapsed = targetScale;
    collapsed.y = 0.0f;
    transform()->SetLocalScale(collapsed);
    if (!flagIcon)
        if (engine::Transform* flag = transform()->Find("iconFlag")) flagIcon = flag->gameObject()->GetComponent<UITextureDynamic>();
    // The version markers are drawn above the clipped list, under "ServersHints".
    engine::Transform* hints = nullptr;
    if (engine::Transform* root = transform()->root()) hints = root->Find("ServersHints");
    for (engine::GameObject* marker : {oldClient.get(), newClient.get()}) {
        if (!marker) continue;
        marker->SetActive(true);
        if (auto* panel = marker->GetComponent<engine::UIPanel>()) engine::DestroyImmediate(panel);
        // Once moved under hints, the markers no longer follow the cell, so Step copies its
        // position and scale to them.
        if (hints) marker->transform()->SetParent(hints, true);
    }
    if (auto* panel = gameObject()->GetComponent<engine::UIPanel>()) engine::DestroyImmediate(panel);
}

// Stores one kind of room and clears the other; two nulls make an empty cell. The join control
// comes from the field, then from the children, and is added as a last resort, so joinRoomButton
// is set afterwards.
void PhotonHostIcon::Bind(std::shared_ptr<platform::RoomListing> room, std::shared_ptr<WebRoomInfo> webRoom) {
    Setup();
    PhotonRoomGui* join = joinRoomButton.get();
    if (!join) join = GetComponentInChildren<PhotonRoomGui>(true);
    if (!join) join = gameObject()->AddComponent<PhotonRoomGui>();
    joinRoomButton = join;
    join->room = room;
    join->WebRoom = webRoom;
    currentRoom = std::move(room);
    currentWebRoom = std::move(webRoom);
    join->CheckVisibility();
    if (JoinWatchButton* watch = watchButton.get()) {
        // A web room takes precedence; for an empty cell the watch button is given a null listing.
        if (currentWebRoom) watch->SetRoom(currentWebRoom.get());
        else watch->SetRoom(currentRoom.get());
    }
}

void PhotonHostIcon::setRoom(std::shared_ptr<platform::RoomListing> room, int index, bool newRoom, bool debug) {
    if (!room) {
        // A literal nullptr selects the std::nullptr_t overload, so this does not call itself
        // again.
        setRoom(nullptr, index, newRoom, debug);
        return;
    }
    Bind(room, nullptr);
    const PropertyTable& props = room->customProperties;
    std::string debugText;
    if (debug) {
        const PropertyValue* full = props.Find("Full");
        // A missing Full property prints null, which keeps it distinct from False. Country SE with
        // Full false reads "SE   Full==False", placed in front of the host name.
        debugText = (props.Contains("Country") ? CellText(props, "Country") + "  " : std::string("empty  ")) +
                    (full ? " Full==" + std::string(PropertyOr<bool>(props, "Full", false) ? "True" : "False") : " Full==null");
    }
    Fill(props, room->playerCount, room->maxPlayers, index, newRoom, debugText,
         RoomJoiner::RoomIsJoinable(room.get(), NetworkLobby::PlayerTeam), RoomJoiner::IsRoomBlocked(*room),
         RoomInfoExt::WithAI(*room));
}

void PhotonHostIcon::setRoom(std::shared_ptr<WebRoomInfo> room, int index, bool newRoom, bool debug) {
    if (!room) {
        setRoom(nullptr, index, newRoom, debug);
        return;
    }
    Bind(nullptr, room);
    const PropertyTable& props = room->CreateOptions.CustomProperties;
    std::string debugText;
    if (debug) {
        const PropertyValue* full = props.Find("Full");
        debugText = room->Region + (props.Contains("Country") ? " " + CellText(props, "Country") + "  " : std::string(" empty  ")) +
                    (full ? " Full==" + std::string(PropertyOr<bool>(props, "Full", false) ? "True" : "False") : " Full==null");
    }
    Fill(props, room->ActorNr, room->CreateOptions.MaxPlayers, index, newRoom, debugText,
         RoomJoiner::WebRoomIsJoinable(room.get(), NetworkLobby::PlayerTeam), RoomJoiner::IsWebRoomBlocked(*room),
         room->WithAI());
    if (signalStrengthIcon) signalStrengthIcon->SetFile("signalStrength" + std::to_string(room->SignalStrength()));
    const std::string mode = CellText(props, "gameMode");
    const std::int32_t max = room->MaxPlayersCount();
    // At most one mode badge is shown. captureTheField wins whatever the size; other modes go by
    // the maximum: 2 shows _1v1, 4 shows _2v2, and the rest, such as 6, show _3v3. Without a
    // gameMode all four are hidden.
    const bool ctf = mode == "captureTheField";
    ShowCellPart(_ctf.get(), ctf);
    ShowCellPart(_1v1.get(), !mode.empty() && !ctf && max == 2);
    ShowCellPart(_2v2.get(), !mode.empty() && !ctf && max == 4);
    ShowCellPart(_3v3.get(), !mode.empty() && !ctf && max != 2 && max != 4);
    // Shown only while the room still has space, so a full room is marked as full and not as
    // closed to the player's team.
    if (notAllowedByTeam)
        notAllowedByTeam->SetActive(room->PlayersCount() < max &&
                                    !RoomJoiner::IsRoomJoinableForTeam(nullptr, room.get(), NetworkLobby::PlayerTeam));
    Step(0.0f);
}

void PhotonHostIcon::setRoom(std::nullptr_t, int, bool, bool) {
    Bind(nullptr, nullptr);
    Step(0.0f);
}

// Must not run for an empty cell: joinRoomButton is used without a test, and currentRoom is
// dereferenced for the team counts when there is no web room.
void PhotonHostIcon::Fill(const PropertyTable& props, std::int32_t count, std::int32_t max, int index, bool newRoom,
                          const std::string& debugText, bool joinable, bool blocked, bool withAI) {
    if (flagIcon) {
        // The default flag goes in first, so a room without a Country does not keep the flag of
        // the room shown before.
        flagIcon->SetFile("flags/flag_" + ConfigFile::defaultFlag);
        if (props.Contains("Country")) flagIcon->SetFile("flags/flag_" + CellText(props, "Country"));
    }
    // A room without a version counts as having the local one, so neither marker appears.
    const double version = PropertyOr<double>(props, "version", NetworkLobby::version);
    ShowCellPart(newClient.get(), version > NetworkLobby::version);
    ShowCellPart(oldClient.get(), version < NetworkLobby::version);
    // A nickname from another player is shown as text, nothing more.
    SetCellLabel(hostLabel.get(), debugText + CellText(props, "playerName"));
    if (gameStateLabel) gameStateLabel->SetTextKey(PropertyOr<bool>(props, "gameIsPlaying", false) ? "Started" : "Waiting");
    if (trackIcon)
        if (auto track = TrackListData::GetDataOf(CellText(props, "gameTrack")); track && !track->icon.empty())
            trackIcon->SetFile(track->icon);
    const std::string type = CellText(props, "RoomType");
    const bool hangout = type == "Free", soccer = type == "Soccer";
    PhotonRoomGui* join = joinRoomButton.get();
    join->isHangout = hangout;
    join->isSoccer = soccer;
    // Free and Soccer rooms keep the counts passed in. For other types the room's own properties
    // win when present: a passed count of 1 with PlayersCount 3 shows 3.
    if (!hangout && !soccer) {
        count = PropertyOr<std::int32_t>(props, "PlayersCount", count);
        max = PropertyOr<std::int32_t>(props, "MaxPlayers", max);
    }
    join->playerCount = count;
    join->maxPlayers = max;
    if (backBg) backBg->SetFile(count < max ? "Skorvane/BlueStripe" : "Skorvane/RedStripe");
    ShowCellPart(tapBg.get(), joinable);
    ShowCellWidget(tapLabel, joinable);
    // Equal counts mean full: 4 of 4 swaps the players label for the full label, while 3 of 4
    // shows "3/4".
    const bool open = count < max;
    ShowCellPart(fullLabel.get(), !open);
    ShowCellWidget(playersLabel, open);
    if (open) SetCellLabel(playersLabel.get(), std::to_string(count) + "/" + std::to_string(max));
    if (redVsBlueLabel) {
        const std::int32_t red = currentWebRoom ? currentWebRoom->RedTeamCount() : RoomInfoExt::RedTeamCount(*currentRoom);
        const std::int32_t blue = currentWebRoom ? currentWebRoom->BlueTeamCount() : RoomInfoExt::BlueTeamCount(*currentRoom);
        SetCellLabel(redVsBlueLabel.get(), std::to_string(red) + "   " + std::to_string(blue));
    }
    SetCellLabel(pingLabel.get(), std::to_string(index));
    // Only a new room is collapsed, so Step opens it from zero height; refreshing a room already
    // shown keeps its current size.
    if (newRoom) {
        engine::Vector3 s = transform()->localScale();
        s.y = 0.0f;
        transform()->SetLocalScale(s);
    }
    ShowCellPart(footballIcon.get(), soccer);
    ShowCellPart(lateToJoinLabel.get(), blocked);
    ShowCellPart(withAIIcon.get(), withAI);
    // With dt 0 the scale does not advance, but the tap area and the marker positions are updated
    // at once.
    Step(0.0f);
}

// Only the kind of room being browsed counts, so a cell still holding a lobby listing is treated
// as empty while UseWebRooms is set.
bool PhotonHostIcon::HasRoom() const {
    return NetworkLobby::UseWebRooms ? currentWebRoom != nullptr : currentRoom != nullptr;
}

void PhotonHostIcon::OnFrame() { Step(engine::Time::deltaTime()); }

void PhotonHostIcon::Step(float dt) {
    // Frames can arrive before the first Bind, when targetScale has not been taken from the cell
    // yet.
    if (!inited) return;
    // An empty cell takes no tap and no keyboard selection.
    if (auto* box = GetComponent<engine::UIBoxCollider>(); box && box->enabled() != HasRoom()) box->SetEnabled(HasRoom());
    engine::Vector3 s = transform()->localScale();
    if (HasRoom()) {
        // Moves each axis at one unit per second and lands exactly on the target: from 0.5 with dt
        // 0.1 it goes to 0.6, and from 0.95 straight to 1.
        auto toward = [dt](float from, float to) {
            const float d = to - from;
            return std::fabs(d) <= dt ? to : from + (d > 0.0f ? dt : -dt);
        };
        s = engine::Vector3(toward(s.x, targetScale.x), toward(s.y, targetScale.y), toward(s.z, targetScale.z));
        transform()->SetLocalScale(s);
        for (engine::GameObject* marker : {oldClient.get(), newClient.get()}) {
            if (!marker) continue;
            marker->transform()->SetPosition(transform()->position());
            marker->transform()->SetLocalScale(s);
        }
        return;
    }
    s.y = 0.0f;
    transform()->SetLocalScale(s);
    // The markers may sit outside the cell, so collapsing it does not hide them.
    ShowCellPart(oldClient.get(), false);
    ShowCellPart(newClient.get(), false);
}

// Lists the cell's object references one by one, so a new Ref member needs a line here too. The
// shared room pointers and targetScale are not references of this kind.
void PhotonHostIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(hostLabel);
    map.Remap(trackIcon);
    map.Remap(flagIcon);
    map.Remap(withAIIcon);
    map.Remap(tapBg);
    map.Remap(tapLabel);
    map.Remap(playersLabel);
    map.Remap(fullLabel);
    map.Remap(redVsBlueLabel);
    map.Remap(pingLabel);
    map.Remap(gameStateLabel);
    map.Remap(joinRoomButton);
    map.Remap(watchButton);
    map.Remap(oldClient);
    map.Remap(newClient);
    map.Remap(footballIcon);
    map.Remap(signalStrengthIcon);
    map.Remap(backBg);
    map.Remap(lateToJoinLabel);
    map.Remap(notAllowedByTeam);
    map.Remap(_1v1);
    map.Remap(_2v2);
    map.Remap(_3v3);
    map.Remap(_ctf);
}
