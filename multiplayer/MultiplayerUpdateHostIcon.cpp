/*
 * Keeps the ping figures of the host list's cells current. Cells join a shared list when created
 * and leave it when destroyed, and PingHosts walks that list one address at a time, writing each
 * answer to allPings and to the cell's label. Cells waiting in allHostNotPinggedIcons go ahead of
 * the regular rotation.
 */
#include "multiplayer/MultiplayerUpdateHostIcon.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/Ping.h"
#include "engine/Time.h"
#include "menus/ModeListData.h"
#include "menus/TrackListData.h"
#include "ui/UILabelDynamic.h"

namespace {

void Forget(std::vector<MultiplayerUpdateHostIcon*>& list, MultiplayerUpdateHostIcon* cell) {
    list.erase(std::remove(list.begin(), list.end(), cell), list.end());
}

} // namespace

void MultiplayerUpdateHostIcon::OnCreate() {
    allHostIcons.push_back(this);
    TrackListData::Instance();
    tracksData = TrackListData::instance;
    modes = ModeListData::Get();
    difficulties = DifficultyListData::Get();
}

// The lists hold raw pointers, so a destroyed cell must leave both, or PingHosts would follow a
// dangling one. Forget does nothing for a cell that is not listed.
void MultiplayerUpdateHostIcon::OnDestroyed() {
    Forget(allHostIcons, this);
    Forget(allHostNotPinggedIcons, this);
}

engine::Routine MultiplayerUpdateHostIcon::PingHosts() {
    while (!allHostIcons.empty()) {
        MultiplayerUpdateHostIcon* cell = nullptr;
        if (!allHostNotPinggedIcons.empty()) {
            cell = allHostNotPinggedIcons.front();
            // Taken off the queue before the ping, so a host that never answers cannot block the
            // ones behind it.
            allHostNotPinggedIcons.erase(allHostNotPinggedIcons.begin());
        } else {
            // Cells may have gone during the last ping, so the index is checked against the
            // current size: at 3 with three cells left it wraps to 0.
            if (rotation_ >= allHostIcons.size()) rotation_ = 0;
            cell = allHostIcons[rotation_++];
        }
        // The cell can be destroyed during the waits below. The Ref shows afterwards whether it
        // still exists, and the copied address lets the result be stored either way.
        engine::Ref<MultiplayerUpdateHostIcon> pinged(cell);
        const std::string address = cell->ipAdress;
        engine::Ping ping(address);
        const double started = engine::Time::realtimeSinceStartupAsDouble();
        while (!ping.isDone() && engine::Time::realtimeSinceStartupAsDouble() - started <= kPingSeconds)
            co_await engine::WaitForSecondsRealtime(1.0f);
        if (ping.isDone()) {
            allPings[address] = ping.time();
            if (pinged && pinged->pingLabel) pinged->pingLabel->SetTextKey(std::to_string(ping.time()));
            Debug::Log(" ping to host " + (playersLabel ? playersLabel->TextKey() : std::string()) + " is " +
                       std::to_string(ping.time()));
        }
        ping.DestroyPing();
        // Echoes that answer at once do not run the rotation flat out.
        const double spent = engine::Time::realtimeSinceStartupAsDouble() - started;
        if (spent < kPingSpacing) co_await engine::WaitForSecondsRealtime(static_cast<float>(kPingSpacing - spent));
    }
}

void MultiplayerUpdateHostIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(hostLabel);
    map.Remap(playersLabel);
    map.Remap(pingLabel);
    map.Remap(trackIcon);
    map.Remap(difficultyIcon);
    map.Remap(modeIcon);
}
