#pragma once
// The match-history screen: two tabs, the local replays and the server's top replays, each
// showing its page; the screen closes itself once a goal replay plays.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ReplayHistory;
class ReplayLeaderboard;
class UIRadioButton3;

class MatchHistoryGUI : public engine::Behaviour {
public:
    static constexpr const char* kScreen = "MatchHistoryGUI";
    static engine::Ref<MatchHistoryGUI> instance;

    MatchHistoryGUI();

    engine::Ref<UIRadioButton3> myReplayTab, leaderboardTab;
    engine::Ref<ReplayHistory> myReplay;
    engine::Ref<ReplayLeaderboard> replayLeaderboard;

    void OnTabClicked(UIRadioButton3* sender);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
};
