#pragma once
// What the records still waiting for the journal did to the local totals. A server reply
// answers a journal sent before them, so their changes are made again on the reply's totals.
#include "profile/GameDataTotals.h"

class ActionV0;

namespace unsent_records {

// The fuel change of one record, on fuel already set from the reply: a start takes one, a fuel
// video adds one, a bought refill fills the tank; always inside [0, slots].
void ReapplyFuel(const ActionV0& record, GameDataTotals& totals, float slots);
// The counts of one record: coins added, rewarded videos (per car for a car's video).
void ReapplyCounts(const ActionV0& record, GameDataTotals& totals);

} // namespace unsent_records
