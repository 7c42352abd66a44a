/*
 * Takes the newest records from a profile's queue by count, using the distance between its running
 * total and an earlier mark.
 */
#include "support/QueuedRecords.h"

#include "profile/ActionV0.h"
#include "profile/GameData.h"

std::vector<const ActionV0*> QueuedSince(const GameData& profile, std::size_t mark) {
    const std::size_t fresh = profile.ActionsQueuedSoFar() - mark;
    std::vector<const ActionV0*> all;
    profile.VisitQueued([&](const ActionV0& r) { all.push_back(&r); });
    // Records may have left the queue since the mark: with 5 fresh but 3 still queued, keep is 3.
    const std::size_t keep = fresh < all.size() ? fresh : all.size();
    return {all.end() - static_cast<std::ptrdiff_t>(keep), all.end()};
}
