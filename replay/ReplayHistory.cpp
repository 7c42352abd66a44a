/*
 * Drives the page of saved replays and sends a newly chosen favourite to the profile. Activation
 * loads the list, fills the rows and notes which favourite was set; the list then asks for rows
 * through UpdateItems. Deactivation compares the favourite with the noted one and, if it changed,
 * queues the file, thumbnail and details with GameData. The last step runs as a routine on
 * GameManager, because it has to outlive this page.
 */
#include "replay/ReplayHistory.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "menus/TrackListData.h"
#include "profile/AvatarManager.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/ReplayHistoryItem.h"
#include "replay/ReplayRowTexts.h"
#include "replay/SessionFlowActions.h"
#include "startup/NetworkChecker.h"
#include "ui/BetterList.h"
#include "ui/GuiManager.h"

engine::Ref<ReplayHistory> ReplayHistory::instance;

ReplayHistory::ReplayHistory() {
    RegisterMessage("UpdateItems", &ReplayHistory::UpdateItems);
    RegisterMessage("OnClose", &ReplayHistory::OnClose);
}

void ReplayHistory::OnCreate() { instance = this; }

void ReplayHistory::OnDestroyed() {
    // A page that is destroyed after a newer one registered must not clear the newer one's entry.
    if (instance.get() == this) instance = nullptr;
}

void ReplayHistory::OnActivated() {
    replaies = GameManager::GetReplaies();
    Refresh();
    // The mark UploadFavourite compares with; a favourite that is unchanged when the page goes is
    // not sent.
    pinnedCrcAtStart = AvatarManager::favoritReplayCrc;
}

void ReplayHistory::OnDeactivated() { UploadFavourite(); }

void ReplayHistory::Refresh() {
    bool none = true;
    // Stays true for a list with no entries as well as for one whose entries are all null.
    for (const auto& replay : replaies) none = none && !replay;
    // The empty notice belongs to garage scenes only; elsewhere the list stays visible even with
    // nothing to show.
    const bool empty = none && NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name());
    if (emptyObj) emptyObj->SetActive(empty);
    if (!betterList) return;
    betterList->gameObject()->SetActive(!empty);
    // The count includes null entries, so that row positions stay equal to positions in replaies.
    if (!empty) betterList->DoFilling(static_cast<int>(replaies.size()));
}

void ReplayHistory::UpdateItems(int first) {
    for (std::size_t k = 0; k < items.size(); ++k) {
        ReplayHistoryItem* row = items[k].get();
        if (!row) continue;
        // Row 0 shows the entry before `first`: with first = 5, rows 0, 1, 2 take entries 4, 5, 6,
        // and with first = 0 row 0 gets -1 and is cleared. The sum is made in long long so that it
        // cannot overflow int.
        const long long entry = static_cast<long long>(first) + static_cast<long long>(k) - 1;
        if (entry < 0 || entry >= static_cast<long long>(replaies.size())) row->SetItem(nullptr, -1);
        else row->SetItem(replaies[static_cast<std::size_t>(entry)], static_cast<int>(entry));
    }
}

void ReplayHistory::OnClose() { engine::Destroy(gameObject()); }

// Returns true only when an upload was queued. Everything that can fail is checked before GameData
// is called, so a failure queues nothing.
bool ReplayHistory::UploadFavourite() {
    const int crc = AvatarManager::favoritReplayCrc;
    if (crc == pinnedCrcAtStart) return false;
    std::shared_ptr<GameSessionData> favourite;
    // The loop does not stop at a match; among replays with equal crc the last one wins.
    for (const auto& replay : replaies)
        if (replay && replay->crc == crc) favourite = replay;
    if (!favourite) {
        Debug::LogError("Canot find replay of crc " + std::to_string(crc));
        return false;
    }
    // fileSize is in kilobytes, as the conversion to bytes further down also assumes.
    if (favourite->fileSize > static_cast<float>(kMaxFavouriteKb)) {
        GuiManager::ShowCustomMessage("Can not make replay more than 1 mb as favorite");
        return false;
    }
    std::vector<std::uint8_t> file, thumbnail;
    if (!engine::AtomicFile::ReadAll(favourite->fileName, file)) {
        Debug::LogError("cannot read the favourite replay " + favourite->fileName);
        return false;
    }
    if (!engine::AtomicFile::ReadAll(favourite->fileName + "_thumb.jpg", thumbnail)) {
        Debug::LogError("cannot read the favourite's thumbnail " + favourite->fileName + "_thumb.jpg");
        return false;
    }
    // These stay empty and zero when the replay has no initialize action; it is uploaded all the
    // same.
    std::string arena, mode;
    double date = 0.0;
    if (auto init = favourite->GetFirstAction<SessionInitializeAction>()) {
        const auto track = TrackListData::GetDataOf(init->Scene);
        arena = track ? track->readableName : "";
        mode = ReplayRowTexts::ModeName(init->Mode);
        date = init->date;
    }
    const float period = favourite->GetPeriod();
    // Keeps the conversion to int within range. A period that is zero, negative, too large or not
    // a number fails one of the comparisons and is sent as 0 seconds.
    const int seconds = period > 0.0f && period < 2147483520.0f ? static_cast<int>(period) : 0;
    // The crc is computed anew from the bytes just read. The size is cut to whole kilobytes first:
    // 512.5 becomes 512 * 1024 = 524288.
    GameData::UploadReplay(GameManager::ReplayCrc(file), file, thumbnail, favourite->name, arena, mode, date, seconds,
                           static_cast<int>(favourite->fileSize) * 1024);
    // The page goes now; the manager, which stays, sends the journal once the record is in it.
    if (GameManager* manager = GameManager::Instance()) manager->StartRoutine(UploadWhenWritten());
    else GameData::Upload();
    // The favourite now counts as sent, so another deactivation does not queue it again.
    pinnedCrcAtStart = crc;
    return true;
}

// Uses no member of the page, which may be gone by the time the routine continues.
engine::Routine ReplayHistory::UploadWhenWritten() {
    constexpr int kMostFrames = 600;
    if (GameData* profile = GameData::Current()) {
        // A session holds the journal's records back until it ends; a garage runs none, so a
        // hold left by a session quit from its pause menu is let go. Held and let go, the
        // writer also wakes for the queued records instead of waiting for its next poll.
        const bool garage = NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name());
        if (garage || !profile->LockWriting()) {
            profile->SetLockWriting(true);
            profile->SetLockWriting(false);
        }
    }
    // Waits until the queue is empty and no write is running, but for at most 600 frames; after
    // that the upload starts anyway, so a stuck writer cannot hold it for good.
    for (int i = 0; i < kMostFrames; ++i) {
        // Fetched again each frame, because the current profile may change or go away between two
        // frames; without one there is nothing to wait for.
        const GameData* profile = GameData::Current();
        if (!profile || (profile->QueuedActions() == 0 && !profile->Writing)) break;
        co_await engine::NextFrame();
    }
    GameData::Upload();
}

void ReplayHistory::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(betterList);
    map.Remap(emptyObj);
    // Rows are taken by reference so that the map works on the stored entries and not on copies.
    for (auto& row : items) map.Remap(row);
}
