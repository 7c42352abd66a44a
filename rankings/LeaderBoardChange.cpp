/*
 * Passes a click on a source button to the leaderboard view, choosing between its two Change calls
 * by the button's leaderGameType; without a view the click does nothing.
 */
#include "rankings/LeaderBoardChange.h"

#include "engine/GameObject.h"
#include "rankings/LeaderBoardView2.h"
#include "rankings/ToggleLooks.h"

leaderBoardChange::leaderBoardChange() { RegisterMessage("OnClick", &leaderBoardChange::OnClick); }

void leaderBoardChange::OnClick() {
    if (!leaderBoardView) return;
    if (leaderGameType == LeaderGameType::ZD) leaderBoardView->ChangeToZD();
    else leaderBoardView->ChangeToZDG();
}

void leaderBoardChange::doSelect(bool selected) { ToggleLooks::Show(gameObject(), selected); }

void leaderBoardChange::RemapReferences(const engine::ReferenceMap& map) { map.Remap(leaderBoardView); }
