/*
 * Shows a room list of any length through a fixed set of cells. Activation subscribes DoFilling to
 * the web or the lobby fetch; a fetch result or a new filter copies the list afresh, sets the
 * labels and ends in a drag of zero. Drag turns the list's vertical offset into a first row, and
 * updateRooms hands rooms to the cells from there. Deactivation drops the subscription again.
 */
#include "multiplayer/PhotonNetworkHostsFiller.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollBar.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonHostIcon.h"
#include "ui/BetterListScroll.h"

namespace {

void ShowFillerLabel(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

void PhotonNetworkHostsFiller::OnCreate() { instance = this; }

void PhotonNetworkHostsFiller::OnStart() {
    if (!serversCount)
        if (auto* go = engine::GameObject::Find("Server count")) serversCount = go->GetComponent<engine::UILabel>();
}

void PhotonNetworkHostsFiller::OnActivated() {
    // The choice is remembered because UseWebRooms may change while the list is active, and the
    // stop has to go to the fetch that was started.
    registeredWeb_ = NetworkLobby::UseWebRooms;
    if (registeredWeb_) NetworkLobby::DoFetchingWebRooms(this, [this] { DoFilling(); });
    else NetworkLobby::DoFetchingRooms(this, [this] { DoFilling(); });
    registered_ = true;
}

void PhotonNetworkHostsFiller::OnDeactivated() {
    // OnDestroyed runs this as well, so after an ordinary deactivation the second call ends here
    // and the fetch is stopped once.
    if (!registered_) return;
    registered_ = false;
    if (registeredWeb_) NetworkLobby::StopFetchingWebRooms(this);
    else NetworkLobby::StopFetchingRooms(this);
}

void PhotonNetworkHostsFiller::OnDestroyed() {
    OnDeactivated();
    // Another filler may have taken the slot in its own OnCreate; its entry is left alone.
    if (instance.get() == this) instance = nullptr;
}

void PhotonNetworkHostsFiller::SetFilter(const std::string& text) {
    if (text == filter_) return;
    filter_ = text;
    DoFilling();
}

std::string PhotonNetworkHostsFiller::NoServersText() const {
    if (!ConfigFile::underDebugging) return noServersText;
    return noServersText + " [" + std::to_string(GameConfig::androidBundleVersionCode() * 5) + "]";
}

void PhotonNetworkHostsFiller::DoFilling() {
    if (NetworkLobby::UseWebRooms) {
        NetworkLobby::getSortedRoomsList(webRooms, filter_);
        // Lower values come first. The sort is stable, so rooms of equal signal keep the order
        // getSortedRoomsList gave them.
        std::stable_sort(webRooms.begin(), webRooms.end(),
                         [](const auto& a, const auto& b) { return a->SignalStrength() < b->SignalStrength(); });
        count = static_cast<int>(webRooms.size());
    } else {
        NetworkLobby::getSortedRoomsList(rooms, filter_);
        count = static_cast<int>(rooms.size());
    }
    ShowFillerLabel(connectingLabel.get(), false);
    ShowFillerLabel(waitingLabel.get(), false);
    ShowFillerLabel(noserversLabel.get(), count == 0);
    if (serversCount) {
        // An empty list hides the counter and leaves its old text, so the noservers label stands
        // alone.
        serversCount->gameObject()->SetActive(count > 0);
        if (count > 0) serversCount->SetText(std::to_string(count));
    }
    // Has to be set before the drag: a drag of zero normally leaves index as it was, and the cells
    // would go on showing the old list.
    refill_ = true;
    Drag(engine::Vector2(0.0f, 0.0f));
}

void PhotonNetworkHostsFiller::Drag(engine::Vector2 delta) {
    engine::Vector3 position = transform()->localPosition();
    // Only the vertical part of the drag counts. It is scaled by uiScale and added to the present
    // offset, and the step gives back both the row index and the offset to store.
    const BetterListStep step = BetterListScroll(index, delta.y * uiScale.y + position.y, count, rowsCount, cellSize.y);
    const bool moved = step.index != index;
    index = step.index;
    position.y = step.y;
    transform()->SetLocalPosition(position);
    // Cells that keep their rooms would be filled with what they show already.
    if (moved || refill_) updateRooms();
    refill_ = false;
}

void PhotonNetworkHostsFiller::Scroll(float) {}

// An empty result is not kept as an answer: the search is repeated at each call until it finds
// cells.
const std::vector<PhotonHostIcon*>& PhotonNetworkHostsFiller::Cells() const {
    // The cells are the screen's own and stay for its life.
    if (cells_.empty()) cells_ = gameObject()->GetComponentsInChildren<PhotonHostIcon>(true);
    return cells_;
}

void PhotonNetworkHostsFiller::updateRooms() {
    Cells();
    const bool web = NetworkLobby::UseWebRooms;
    // Taken from the list itself and not from count, which is 100 before the first refill and
    // would let the loop index past an empty list.
    const int listed = web ? static_cast<int>(webRooms.size()) : static_cast<int>(rooms.size());
    const bool debug = ConfigFile::underDebugging;
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        // The first cell holds the row just above index, so a row scrolled partly out still has a
        // cell. With index 3 the cells take positions 2, 3, 4 and so on, numbered 3, 4, 5; with
        // index 0 the first cell gets position -1 and is emptied.
        const int position = index + static_cast<int>(k) - 1;
        const int row = index + static_cast<int>(k);
        PhotonHostIcon* cell = cells_[k];
        if (position < 0 || position >= listed) cell->setRoom(nullptr, row, false, debug);
        else if (web) cell->setRoom(webRooms[static_cast<std::size_t>(position)], row, false, debug);
        else cell->setRoom(rooms[static_cast<std::size_t>(position)], row, false, debug);
    }
    if (!scrollbar) return;
    // The test also keeps the divisor below above zero. With 20 rooms, 5 visible and index 6, the
    // bar size is 0.25 and the target 6 / 15 = 0.4.
    if (listed > rowsCount) {
        scrollbar->SetBarSize(static_cast<float>(rowsCount) / static_cast<float>(listed));
        const float target = static_cast<float>(index) / static_cast<float>(listed - rowsCount);
        const float t = std::clamp(engine::Time::time(), 0.0f, 1.0f);
        const float v = scrollbar->scrollValue();
        scrollbar->SetScrollValue(v + (target - v) * t);
    } else {
        scrollbar->SetBarSize(1.0f);
        scrollbar->SetScrollValue(0.0f);
    }
}

void PhotonNetworkHostsFiller::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(serversCount);
    map.Remap(connectingLabel);
    map.Remap(noserversLabel);
    map.Remap(waitingLabel);
    map.Remap(scrollbar);
}
