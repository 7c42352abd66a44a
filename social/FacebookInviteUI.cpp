/*
 * Pages a list of friends over a fixed set of row objects and sends an app request to the ticked
 * ones. Activation clears the tab and asks FacebookManager for the list; the reply is copied into
 * invitableFriends and drawn by showFriends, which also redraws on a page turn. Ticks live in
 * selectedFriends rather than in the rows, since a row stands for a different friend on each page.
 * Row clicks reach the tab through the callback that Subscribe installs.
 */
#include "social/FacebookInviteUI.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "profile/GameData.h"
#include "social/FacebookUtil.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"
#include "ui/UICheckboxDynamic.h"

using platform::SocialNetwork;

FacebookFriendItemUI::FacebookFriendItemUI() { RegisterMessage("OnCheckBoxClicked", &FacebookFriendItemUI::OnCheckBoxClicked); }

// Leaves out onCheckBoxClicked and the running face routine. A copied callback would report to the
// original's tab, and Subscribe would not replace it, because it fills only empty ones.
FacebookFriendItemUI::FacebookFriendItemUI(const FacebookFriendItemUI& o)
    : Behaviour(o), checkbox(o.checkbox), face(o.face), name(o.name), friend_(o.friend_) {}

void FacebookFriendItemUI::OnStart() {
    // The first row to start with a textured face lends that texture to every row as the
    // placeholder, so it has to be read before a friend's picture replaces it.
    if (!emptyFace && face) emptyFace = face->mainTexture();
}

void FacebookFriendItemUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(checkbox);
    map.Remap(face);
    map.Remap(name);
}

bool FacebookFriendItemUI::Checked() const { return checkbox && checkbox->isChecked; }

void FacebookFriendItemUI::SetChecked(bool on) {
    if (checkbox) checkbox->SetValue(on, false);
}

void FacebookFriendItemUI::ShowFace(const std::shared_ptr<engine::Texture>& texture) {
    if (face) face->SetMainTexture(texture);
}

// Rows are reused across pages, so the wait for the previous friend's picture is stopped before
// the new friend is set. A null friend leaves an empty name and the placeholder face.
void FacebookFriendItemUI::SetItem(const std::shared_ptr<FacebookFriend>& f) {
    if (faceRoutine_) StopRoutine(faceRoutine_);
    friend_ = f;
    if (name) name->SetText(f ? f->FBName : "");
    if (f && f->photoTexture) {
        ShowFace(f->photoTexture);
        return;
    }
    ShowFace(emptyFace);
    if (f) faceRoutine_ = StartRoutine(FaceRoutine());
}

engine::Routine FacebookFriendItemUI::FaceRoutine() {
    // The local copy keeps the record alive during the wait and lets the check after it confirm
    // that the row still shows the same friend.
    std::shared_ptr<FacebookFriend> f = friend_;
    while (f && !f->photoTexture) co_await engine::NextFrame();
    if (f && friend_ == f) ShowFace(f->photoTexture);
}

void FacebookFriendItemUI::OnCheckBoxClicked() {
    if (onCheckBoxClicked) onCheckBoxClicked(this);
}

FacebookInviteUI::FacebookInviteUI() {
    RegisterMessage("OnNext", &FacebookInviteUI::OnNext);
    RegisterMessage("OnPrev", &FacebookInviteUI::OnPrev);
    RegisterMessage("SelectAll", &FacebookInviteUI::SelectAll);
    RegisterMessage("SelectNone", &FacebookInviteUI::SelectNone);
    RegisterMessage("Invite", &FacebookInviteUI::Invite);
}

void FacebookInviteUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(prevButton);
    map.Remap(nextButton);
    map.Remap(pageLabel);
    map.Remap(friendsUI);
}

// Can be called repeatedly: rows that already have a handler are skipped. The handler holds a Ref
// to the tab, so a click after the tab is gone does nothing.
void FacebookInviteUI::Subscribe() {
    engine::Ref<FacebookInviteUI> self = this;
    for (auto& row : friendsUI)
        if (row && !row->onCheckBoxClicked) row->onCheckBoxClicked = [self](FacebookFriendItemUI* r) {
            if (self) self->OnCheckBoxClicked(r);
        };
}

void FacebookInviteUI::OnStart() { Subscribe(); }

void FacebookInviteUI::OnActivated() {
    Subscribe();
    disableAllFriends();
    if (pageLabel) pageLabel->SetText("?");
    if (prevButton) prevButton->SetActive(false);
    if (nextButton) nextButton->SetActive(false);
    FacebookManager* client = FacebookManager::Instance.get();
    // Leaves before the wait window opens, since without a client no reply would come to close it.
    if (!client) return;
    GuiManager::ShowPleaseWait();
    engine::Ref<FacebookInviteUI> self = this;
    client->GetInvitableFriends([self](const FacebookManager::Result& result) {
        if (self) self->onInvitableFriendsDone(result);
    });
}

void FacebookInviteUI::onInvitableFriendsDone(const FacebookManager::Result&) {
    GuiManager::DestroyLastProgress();
    // Copies the list but shares the records, so pages stay stable if the client swaps its list,
    // while pictures that arrive later still reach the rows.
    if (FacebookManager::Instance) invitableFriends = FacebookManager::Instance->FacebookFriends;
    currentPage = 0;
    showFriends(&invitableFriends);
}

// Draws one page and sets the arrows from its bounds. With 60 friends, 28 a page and currentPage
// 2, first is 56 and end is 60: the label reads "3 / 3", the previous arrow shows, the next one
// hides, and four rows are filled.
void FacebookInviteUI::showFriends(const FacebookFriendList* friends) {
    Subscribe();
    if (!friends) {
        Debug::LogError("friends list is empty");
        return;
    }
    const int n = static_cast<int>(friends->size());
    const int p = std::max(1, friendsCountPerPage);
    const int first = p * currentPage;
    const int end = std::min(first + p, n);
    if (prevButton) prevButton->SetActive(first > 0);
    if (nextButton) nextButton->SetActive(end < n);
    const int pages = static_cast<int>(std::ceil(static_cast<double>(n) / static_cast<double>(p)));
    if (pageLabel) pageLabel->SetText(std::to_string(currentPage + 1) + " / " + std::to_string(pages));
    std::size_t used = 0;
    for (int i = first; i < end && used < friendsUI.size(); ++i, ++used) {
        FacebookFriendItemUI* row = friendsUI[used].get();
        if (!row) continue;
        if (!row->gameObject()->activeSelf()) row->gameObject()->SetActive(true);
        const auto& f = (*friends)[static_cast<std::size_t>(i)];
        row->SetItem(f);
        // The tick is rebuilt from selectedFriends on every draw. The search compares record
        // pointers, not FBId, so both lists must hold the same record objects.
        row->SetChecked(std::find(selectedFriends.begin(), selectedFriends.end(), f) != selectedFriends.end());
    }
    // Unused rows are switched off, not just emptied; SelectAll and SelectNone take the first
    // inactive row as the end of the page.
    for (std::size_t k = used; k < friendsUI.size(); ++k)
        if (friendsUI[k] && friendsUI[k]->gameObject()->activeSelf()) friendsUI[k]->gameObject()->SetActive(false);
}

void FacebookInviteUI::OnNext() {
    // No upper limit here: showFriends hides the next arrow on the last page, and that keeps the
    // page in range.
    ++currentPage;
    showFriends(&invitableFriends);
}

void FacebookInviteUI::OnPrev() {
    currentPage = std::max(0, currentPage - 1);   // never before the first page
    showFriends(&invitableFriends);
}

void FacebookInviteUI::SelectAll() {
    for (auto& row : friendsUI) {
        if (!row || !row->gameObject()->activeSelf()) break;
        if (!row->Checked()) row->SetChecked(true);
    }
    // Selects the friends of all pages, while the loop above ticks only the visible rows.
    // Assigning instead of appending keeps friends that were already ticked from being listed
    // twice.
    selectedFriends = invitableFriends;
}

void FacebookInviteUI::SelectNone() {
    for (auto& row : friendsUI) {
        if (!row || !row->gameObject()->activeSelf()) break;
        if (row->Checked()) row->SetChecked(false);
    }
    selectedFriends.clear();
}

void FacebookInviteUI::OnCheckBoxClicked(FacebookFriendItemUI* row) {
    if (!row || !row->friend_) return;
    // Reads the box as it stands after the click: ticked adds the friend, unticked removes the
    // first match.
    if (row->Checked()) {
        selectedFriends.push_back(row->friend_);
        return;
    }
    auto it = std::find(selectedFriends.begin(), selectedFriends.end(), row->friend_);
    if (it != selectedFriends.end()) selectedFriends.erase(it);
}

void FacebookInviteUI::Invite() {
    std::vector<std::string> to;
    for (const auto& f : selectedFriends)
        if (f) to.push_back(f->FBId);
    GuiManager::ShowPleaseWait();
    engine::Ref<FacebookInviteUI> self = this;
    SocialNetwork::AppRequest(kInviteMessage, kInviteTitle, kInviteData, to, [self](const FacebookManager::Result& result) {
        // invite_done normally closes the wait window; when the tab is gone before the reply, it
        // has to be closed here.
        if (self) self->invite_done(result);
        else GuiManager::DestroyLastProgress();
    });
}

void FacebookInviteUI::invite_done(const FacebookManager::Result& result) {
    // Closed before the error check, so that a failed request does not leave the wait window up.
    GuiManager::DestroyLastProgress();
    if (!result.error.empty()) {
        Debug::Log("DoRequestCallBack " + result.error);
        return;
    }
    Debug::Log("invite_done " + result.rawResult);
    const auto to = FBUtil::DeserializeInvitation(result.rawResult);
    // Only a reply that reads and names at least one recipient is recorded and uploaded.
    if (!to) Debug::LogException("invite_done : the reply does not read");
    else if (!to->empty()) {
        GameData::FacebookInvite(*to);
        GameData::Upload();
    }
    GuiManager::ShowCustomLabelMesasge(Translations::Get("Invitation have bees sent"), engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
}

void FacebookInviteUI::disableAllFriends() {
    for (auto& row : friendsUI)
        if (row) row->gameObject()->SetActive(false);
}

void FacebookInviteUI::enableAllFriends() {
    for (auto& row : friendsUI)
        if (row) row->gameObject()->SetActive(true);
}
