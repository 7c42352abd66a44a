#pragma once
// The competition board screen: the competitions it pages through and the one it shows.
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "rankings/CompetitionRecords.h"

class CompetitionBoard : public engine::Behaviour {
public:
    std::vector<int> AllCompetitionID;
    std::optional<Get_competition_2Reply> Current;
    std::optional<Get_competition_2Reply> Last;
};
