/*
 * Each tab pairs a LeaderboardType with a page and finds its highlight by comparing that type with
 * the view's. The static list lets DoSelect refresh the started tabs without the view holding
 * them.
 */
#pragma once
// One tab of the leaderboard screen: its board type and its page of rows.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "rankings/ScoreReplay.h"

class LeaderBoardView2;
class UILabelDynamic;

class leaderBoardDifficultyButton2 : public engine::Behaviour {
public:
    leaderBoardDifficultyButton2();
    leaderBoardDifficultyButton2(const leaderBoardDifficultyButton2&) = default;

    // Active only while the tab is selected.
    engine::Ref<UILabelDynamic> typeLabel;
    engine::Ref<engine::GameObject> offset;
    engine::Ref<LeaderBoardView2> leaderBoardView;
    LeaderboardType lType = LeaderboardType::Overall;

    // Filled in OnStart, so a tab that has not started is not refreshed.
    static std::vector<engine::Ref<leaderBoardDifficultyButton2>> allInstances;

    void OnClick();
    void doSelect(bool selected);
    void updateSelect();
    static void DoSelect();
    static bool IsWeekly(LeaderboardType type);

protected:
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
