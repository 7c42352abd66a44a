/*
 * Notes the sizes of the session's records and pools and the profile's queue count when made, then
 * measures growth against the live objects, so the session must outlive it.
 */
#include "support/KeptRecords.h"

#include <algorithm>

#include "profile/GameData.h"
#include "session/GameSession.h"

KeptRecords::KeptRecords(const GameSession& session)
    : session_(session),
      records_(session.actions.size()),
      pooled_(session.freeCarActions.size() + session.freeBallActions.size()),
      profile_(GameData::Loaded()),
      journal_(profile_ ? profile_->ActionsQueuedSoFar() : 0) {}

std::size_t KeptRecords::gained() const { return session_.actions.size() - records_; }

std::size_t KeptRecords::fresh() const {
    const std::size_t pooledNow = session_.freeCarActions.size() + session_.freeBallActions.size();
    // If the pools fell from 5 to 2 while 4 records were gained, 3 were reused and 1 is fresh. The
    // min calls keep the unsigned differences from wrapping.
    const std::size_t fromPools = pooled_ - std::min(pooled_, pooledNow);
    return gained() - std::min(gained(), fromPools);
}

std::size_t KeptRecords::journal() const {
    const GameData* profile = GameData::Loaded();
    if (!profile) return 0;
    // For a profile other than the one noted at the start, the whole count is taken.
    return profile->ActionsQueuedSoFar() - (profile == profile_ ? journal_ : 0);
}
