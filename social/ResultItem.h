#pragma once
// A row of the club event's leaderboard: place, name, points and flag.
#include "engine/Ref.h"
#include "rankings/CompetitionRecords.h"
#include "ui/BetterListItem.h"

#include <optional>
#include <string>

namespace engine {
class UILabel;
}
class UITextureDynamic;

class ResultItem : public BetterListItem {
public:
    engine::Ref<engine::UILabel> rank, name, points;
    engine::Ref<UITextureDynamic> flag;
    std::optional<GetScorePlayer3> result;
    int resultIndex = -1;

    // Fills the row, or collapses it without a result.
    void Setup(const GetScorePlayer3* shown, int index);
    void SetFlag(const std::string& code);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
