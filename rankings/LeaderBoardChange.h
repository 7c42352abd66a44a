#pragma once
// A source button of the leaderboard screen: this game's boards or the sibling game's.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class LeaderBoardView2;

class leaderBoardChange : public engine::Behaviour {
public:
    enum class LeaderGameType { ZD = 0, ZDG = 1 };

    leaderBoardChange();
    leaderBoardChange(const leaderBoardChange&) = default;

    LeaderGameType leaderGameType = LeaderGameType::ZD;
    engine::Ref<LeaderBoardView2> leaderBoardView;

    void OnClick();
    void doSelect(bool selected);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
