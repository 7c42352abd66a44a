#pragma once
// The local replays page of the match-history screen: the ten slots in a virtualised list
// (or, in a garage without any replay, the empty-state object), loaded each time the page is
// shown; hiding it uploads the favourite when the player pinned another one meanwhile.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class BetterList;
class GameSessionData;
class ReplayHistoryItem;

class ReplayHistory : public engine::Behaviour {
public:
    static constexpr int kMaxFavouriteKb = 1024;
    static engine::Ref<ReplayHistory> instance;

    ReplayHistory();

    std::vector<std::shared_ptr<GameSessionData>> replaies;   // the slot list, null for an empty slot
    engine::Ref<BetterList> betterList;
    std::vector<engine::Ref<ReplayHistoryItem>> items;
    engine::Ref<engine::GameObject> emptyObj;
    int pinnedCrcAtStart = 0;

    void Refresh();
    void UpdateItems(int index);
    void OnClose();
    // The favourite's upload when it changed since the page was shown; false when none was made.
    bool UploadFavourite();

    void RemapReferences(const engine::ReferenceMap& map) override;

    // The journal upload once the queued records are written into it.
    static engine::Routine UploadWhenWritten();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
};
