/*
 * Switches one screen between two replay pages and closes it when a replay starts. OnTabClicked
 * works out both pages and both tab marks from the sender alone, so no chosen tab is stored.
 * OnStart sends the first tab a click instead of opening its page directly, and OnFrame polls the
 * session to know when to destroy the screen's object.
 */
#include "replay/MatchHistoryGUI.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "replay/ReplayHistory.h"
#include "replay/ReplayLeaderboard.h"
#include "session/GameSession.h"
#include "ui/UIRadioButton3.h"

engine::Ref<MatchHistoryGUI> MatchHistoryGUI::instance;

namespace {

void ShowPage(engine::Behaviour* page, bool shown) {
    // Acts only on a change, so clicking the tab that is already open does not activate its page
    // again.
    if (page && page->gameObject()->activeSelf() != shown) page->gameObject()->SetActive(shown);
}

// The chosen tab shows its "Chosen" mark.
void MarkTab(UIRadioButton3* tab, bool chosen) {
    engine::Transform* mark = tab ? tab->transform()->Find("Chosen") : nullptr;
    if (mark && mark->gameObject()->activeSelf() != chosen) mark->gameObject()->SetActive(chosen);
}

} // namespace

MatchHistoryGUI::MatchHistoryGUI() { RegisterMessage("OnTabClicked", &MatchHistoryGUI::OnTabClicked); }

void MatchHistoryGUI::OnCreate() { instance = this; }

void MatchHistoryGUI::OnDestroyed() {
    // Another screen may have put itself in instance since; only the current holder clears it.
    if (instance.get() == this) instance = nullptr;
}

void MatchHistoryGUI::OnStart() {
    if (myReplayTab) myReplayTab->gameObject()->SendMessage("OnClick", engine::Value(), engine::SendMessageOptions::DontRequireReceiver);
}

void MatchHistoryGUI::OnTabClicked(UIRadioButton3* sender) {
    // The null test keeps a null sender from matching an unset tab; both pages are then hidden.
    const bool mine = sender && sender == myReplayTab.get();
    const bool top = sender && sender == leaderboardTab.get();
    // The page going away is hidden first: the local page's hiding uploads a changed favourite.
    if (!mine) ShowPage(myReplay.get(), false);
    if (!top) ShowPage(replayLeaderboard.get(), false);
    ShowPage(myReplay.get(), mine);
    ShowPage(replayLeaderboard.get(), top);
    MarkTab(myReplayTab.get(), mine);
    MarkTab(leaderboardTab.get(), top);
}

void MatchHistoryGUI::OnFrame() {
    GameSession* session = GameSession::Instance.get();
    if (session && session->isReplayPlaying) engine::Destroy(gameObject());
}

void MatchHistoryGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(myReplayTab);
    map.Remap(leaderboardTab);
    map.Remap(myReplay);
    map.Remap(replayLeaderboard);
}
