#pragma once
#include <cstddef>
#include <vector>

class ActionV0;
class GameData;

// The records a profile queued after a mark taken with `ActionsQueuedSoFar()`, oldest first.
// Counted rather than found by address: the journal thread may write out and free an older
// record meanwhile, and a new record can then take its place in memory.
std::vector<const ActionV0*> QueuedSince(const GameData& profile, std::size_t mark);
