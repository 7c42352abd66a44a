#pragma once
#include <cstddef>

class GameData;
class GameSession;

// The records a session gains over a span and how many of them did not come from its pools:
// the hit and jump records it keeps, each a new record and its log node; and the records the
// player's profile queues for its journal meanwhile (a jump's landing), one allocation each.
class KeptRecords {
public:
    explicit KeptRecords(const GameSession& session);
    std::size_t gained() const;
    std::size_t fresh() const;
    std::size_t journal() const;

private:
    const GameSession& session_;
    std::size_t records_;
    std::size_t pooled_;
    const GameData* profile_;
    std::size_t journal_;
};
