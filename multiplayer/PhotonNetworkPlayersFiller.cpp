/*
 * Keeps a column of rows in step with the players of the room, through an endless routine that
 * runs while the object is active. Each pass hands the existing rows to the players in order, not
 * by identity, makes rows for the players left over and removes the spare ones. A new row needs
 * two passes: the first creates it flat, the second positions it and sets the full target scale,
 * towards which PhotonUpdatePlayerIcon then moves it.
 */
#include "multiplayer/PhotonNetworkPlayersFiller.h"

#include <vector>

#include "core/Debug.h"
#include "engine/Transform.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIPanel.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/PhotonPlayerInformation.h"
#include "multiplayer/PhotonUpdatePlayerIcon.h"
#include "platform/RoomClient.h"

void PhotonNetworkPlayersFiller::OnActivated() {
    Debug::Log("start NetworkPlayersFiller");
    // Stopped first so that one loop at most works on the rows.
    StopRoutine(fill_);
    fill_ = StartRoutine(Fill());
}

void PhotonNetworkPlayersFiller::OnDeactivated() {
    Debug::Log("stop NetworkPlayersFiller");
    StopRoutine(fill_);
}

engine::Routine PhotonNetworkPlayersFiller::Fill() {
    // Whatever hangs under the list goes at the frame's end; the first pass leaves it out.
    for (engine::Transform* child : transform()->children()) engine::Destroy(child->gameObject());
    for (;;) {
        Pass();
        co_await engine::WaitForEndOfFrame();
        co_await engine::WaitForSeconds(kPassSeconds);
    }
}

void PhotonNetworkPlayersFiller::Pass() {
    std::vector<engine::Ref<PhotonUpdatePlayerIcon>> pool;
    // Rows that Fill has marked still hang here until the frame ends; reusing one would lose a
    // player's row with it.
    for (auto* row : GetComponentsInChildren<PhotonUpdatePlayerIcon>(true))
        if (!row->gameObject()->destroyPending()) pool.emplace_back(row);
    const engine::Vector3 templateScale = playerPref ? playerPref->transform()->localScale() : engine::Vector3::one();
    // Only the height is zero, so a row unfolds vertically at its full width.
    const engine::Vector3 collapsed(templateScale.x, 0.0f, templateScale.z);
    std::size_t used = 0;
    int k = 0;
    for (platform::RoomPlayer* player : GameRoomService::Client().Players()) {
        engine::Vector3 at = transform()->position();
        // With a cellHeight of 60 the third player lands 120 below the list.
        at.y -= cellHeight * static_cast<float>(k++);
        engine::GameObject* go = nullptr;
        if (used < pool.size() && pool[used]) {
            go = pool[used++]->gameObject();
            go->transform()->SetPosition(at);
        } else if (playerPref) {
            go = engine::Instantiate(playerPref.get(), at, engine::Quaternion::identity());
            go->SetActive(true);
        }
        if (!go) continue;
        // A fresh instance has no parent yet, while a pooled row hangs under the list. This must
        // be read before SetParent below.
        const bool created = go->transform()->parent() == nullptr;
        // Set goes before Fix, because the routine Fix starts displays what Set has stored.
        if (auto* info = go->GetComponent<PhotonPlayerInformation>()) info->Set(*player);
        auto* icon = go->GetComponent<PhotonUpdatePlayerIcon>();
        if (icon) icon->Fix();
        if (created) {
            go->transform()->SetParent(transform(), false);
            go->transform()->SetLocalScale(collapsed);
            go->transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
            // Without this the icon's OnFrame would start to grow the row before it has its place.
            if (icon) icon->targetScale = collapsed;
        } else if (icon) {
            icon->targetScale = templateScale;
        }
        for (auto* panel : go->GetComponents<engine::UIPanel>())
            if (panel->clipping != engine::UIPanel::Clipping::None) engine::DestroyImmediate(panel);
        for (auto* drag : go->GetComponents<engine::UIDragCamera>()) engine::DestroyImmediate(drag);
    }
    // With five rows and three players, the last two rows go at once.
    for (std::size_t i = used; i < pool.size(); ++i)
        if (pool[i]) engine::DestroyImmediate(pool[i]->gameObject());
}

void PhotonNetworkPlayersFiller::RemapReferences(const engine::ReferenceMap& map) { map.Remap(playerPref); }
