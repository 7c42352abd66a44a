/*
 * Fills the pages of last week's results and keeps the prize strip and tabs in step with the
 * chosen board. OnStart copies the lists held by GetTimeEvent into rows, then draws the strip for
 * the starting board. The view's lType is the shared state: a tab click or OnSelectItem writes it,
 * and SetRewards redraws the strip and has the tabs compare their own type with it, so lType must
 * be set before SetRewards runs. Rows work apart from the selection; each remembers the id of its
 * player, so that a late avatar download can be matched against it.
 */
#include "rankings/LastWeekResultView.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "rankings/LeaderBoardItemIcon.h"
#include "rankings/ToggleLooks.h"
#include "social/FacebookManager.h"
#include "startup/GetTimeEvent.h"
#include "startup/ScoreConfig.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

bool IsWeeklyType(LeaderboardType type) {
    return type == LeaderboardType::WeeklyFriends || type == LeaderboardType::WeeklyOverall ||
           type == LeaderboardType::WeeklyCountry;
}

// A row without a label of that name is passed over, so a layout may leave cells out.
void SetWeeklyCell(engine::GameObject* row, const char* name, const std::string& text) {
    if (auto* label = ZDUtiles::findChildByName<UILabelDynamic>(row, name, false)) label->SetTextKey(text);
}

// Download user data comes back as a generic value; anything that does not hold a string yields an
// empty id.
std::string RowId(const engine::Value& value) {
    std::string id;
    return value.TryGet(id) ? id : std::string();
}

} // namespace

// ---- the screen

LastWeekResultView::LastWeekResultView() {
    RegisterMessage("OnSelectItem", &LastWeekResultView::OnSelectItem);
    RegisterMessage("Close", &LastWeekResultView::Close);
}

void LastWeekResultView::OnStart() {
    Load(LeaderboardType::WeeklyFriends);
    Load(LeaderboardType::WeeklyOverall);
    Load(LeaderboardType::WeeklyCountry);
    SetRewards(lType);
}

// Pairs the page with its list, friends being the fallback for a type that is neither country nor
// overall. Row 0 is the player's own and the list fills the rows after it.
void LastWeekResultView::Load(LeaderboardType type) {
    engine::GameObject* page = offsetFriends.get();
    const std::vector<WeeklyPlayerRank>* list = &GetTimeEvent::lastWeekFriends;
    if (type == LeaderboardType::WeeklyCountry) {
        page = offsetCountry.get();
        list = &GetTimeEvent::lastWeekCountry;
    } else if (type == LeaderboardType::WeeklyOverall) {
        page = offsetOverall.get();
        list = &GetTimeEvent::lastWeekOverall;
    }
    // With an empty list the whole page stays as it was laid out, the player's own row included.
    if (!page || list->empty()) return;
    const auto rows = page->GetComponentsInChildren<WeeklyBoardItemIcon>(false);
    if (rows.empty()) return;
    rows[0]->SetupMe(type);
    // One row is taken by the player, so 10 entries on a page of 6 rows show only the first 5, and
    // 3 entries fill rows 1 to 3 and leave 4 and 5 untouched. The rows.empty() check above keeps
    // size() - 1 from wrapping round.
    const std::size_t count = std::min(list->size(), rows.size() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because the place is rewritten from the list position (index 0 becomes 1) and
        // the shared list in GetTimeEvent must keep its own values.
        WeeklyPlayerRank entry = (*list)[i];
        entry.rank = static_cast<int>(i) + 1;
        rows[i + 1]->Setup(entry);
    }
}

// Friends prizes are coins with the credits icon; overall and country prizes are gems with the
// gold icon. A type outside the three weekly ones shows "-" in the three places and keeps the
// credits icon.
void LastWeekResultView::SetRewards(LeaderboardType type) {
    std::string a = "-", b = "-", c = "-", icon = "reward_credits";
    switch (type) {
    case LeaderboardType::WeeklyFriends:
        a = std::to_string(ScoreConfig::weeklyFriends_1_coins);
        b = std::to_string(ScoreConfig::weeklyFriends_2_coins);
        c = std::to_string(ScoreConfig::weeklyFriends_3_coins);
        break;
    case LeaderboardType::WeeklyOverall:
        a = std::to_string(ScoreConfig::weeklyOverall_1_gems);
        b = std::to_string(ScoreConfig::weeklyOverall_2_gems);
        c = std::to_string(ScoreConfig::weeklyOverall_3_gems);
        icon = "reward_gold";
        break;
    case LeaderboardType::WeeklyCountry:
        a = std::to_string(ScoreConfig::weeklyCountry_1_gems);
        b = std::to_string(ScoreConfig::weeklyCountry_2_gems);
        c = std::to_string(ScoreConfig::weeklyCountry_3_gems);
        icon = "reward_gold";
        break;
    default: break;
    }
    if (rewardLabel1) rewardLabel1->SetTextKey(a);
    if (rewardLabel2) rewardLabel2->SetTextKey(b);
    if (rewardLabel3) rewardLabel3->SetTextKey(c);
    if (rewardIcon) rewardIcon->SetFile(icon);
    // The tabs compare themselves with the view's lType, not with the type passed in, so a caller
    // that changes the board has to store it first.
    for (const auto& tab : tabs)
        if (tab) tab->updateSelect();
}

// Finds the board from the page that was selected. If no tab owns that page, lType and the prizes
// stay as they are.
void LastWeekResultView::OnSelectItem(engine::GameObject* selected) {
    Debug::Log("on select item");
    for (const auto& tab : tabs) {
        if (tab && tab->offset.get() == selected) {
            lType = tab->lType;
            SetRewards(lType);
        }
    }
    // Runs even when nothing matched, so the highlight agrees with lType in either case.
    for (const auto& tab : tabs)
        if (tab) tab->doSelect(tab->lType == lType);
}

// Destroys the main parent of this object rather than the object alone, so the surrounding popup
// goes with it.
void LastWeekResultView::Close() { engine::Destroy(ZDUtiles::getMainParent(gameObject())); }

// Each Ref of the view has its line here; a new Ref field needs one too, or the map never gets to
// see it.
void LastWeekResultView::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    map.Remap(offsetFriends);
    map.Remap(offsetOverall);
    map.Remap(offsetCountry);
    map.Remap(rewardLabel1);
    map.Remap(rewardLabel2);
    map.Remap(rewardLabel3);
    map.Remap(rewardIcon);
    map.Remap(tabs);
}

// ---- a tab

LastWeekResultTab::LastWeekResultTab() { RegisterMessage("OnClick", &LastWeekResultTab::OnClick); }

void LastWeekResultTab::OnStart() { updateSelect(); }

// A tab with no view counts as unselected.
void LastWeekResultTab::updateSelect() { doSelect(lastWeekResultView && lastWeekResultView->lType == lType); }

void LastWeekResultTab::doSelect(bool selected) { ToggleLooks::Show(gameObject(), selected); }

void LastWeekResultTab::OnClick() {
    if (!lastWeekResultView) return;
    // Stored before the grid and the prizes are touched, since SetRewards redraws the tabs from
    // this value.
    lastWeekResultView->lType = lType;
    if (lastWeekResultView->grid && offset) lastWeekResultView->grid->ForceSelected(offset.get());
    if (IsWeeklyType(lType)) lastWeekResultView->SetRewards(lType);
}

void LastWeekResultTab::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(lastWeekResultView);
    map.Remap(offset);
}

// ---- a row

void WeeklyBoardItemIcon::OnStart() { Prepare(); }

// Finds the row's widgets and gives them default pictures. It may run many times and in any order
// with OnStart, because a part is set up only while its reference is empty; a later call therefore
// does not cover a downloaded avatar or hide a mark that SetFBIcon has shown.
void WeeklyBoardItemIcon::Prepare() {
    if (!defaultFace) defaultFace = engine::Resources::Load<engine::Texture>("theme1/HD/Profile");
    if (!defaultFlag) defaultFlag = engine::Resources::Load<engine::Texture>("theme1/HD/flags/flag_" + ConfigFile::defaultFlag);
    if (!uiTex && avatar) {
        auto* widget = avatar->GetComponent<engine::UITexture>();
        // The avatar object may come without a texture widget; one is added so that pictures have
        // somewhere to go.
        if (!widget) widget = avatar->AddComponent<engine::UITexture>();
        uiTex = widget;
        LeaderBoardItemIcon::ShowPicture(widget, defaultFace);
    }
    if (!flag) {
        flag = ZDUtiles::findChildByName<engine::UITexture>(gameObject(), "flag", false);
        if (flag) LeaderBoardItemIcon::ShowPicture(flag.get(), defaultFlag);
    }
    if (!fb) {
        if (auto* t = transform()->Find("fb")) fb = t->gameObject();
        if (fb) fb->SetActive(false);
    }
}

void WeeklyBoardItemIcon::ShowFlag(const std::string& code) {
    Prepare();
    if (!flag) return;
    // An empty code asks for the configured default flag, and a code whose picture does not load
    // falls back to the same one.
    auto picture = engine::Resources::Load<engine::Texture>("theme1/HD/flags/flag_" + (code.empty() ? ConfigFile::defaultFlag : code));
    LeaderBoardItemIcon::ShowPicture(flag.get(), picture ? picture : defaultFlag);
}

// Takes the player's own score and places from GetTimeEvent instead of a list entry. The place
// depends on the board; a type that is not weekly shows "-".
void WeeklyBoardItemIcon::SetupMe(LeaderboardType type) {
    CurrentProfileId = ConfigFile::UserId();
    SetWeeklyCell(gameObject(), "scoreLabel", std::to_string(GetTimeEvent::last_score));
    SetWeeklyCell(gameObject(), "playerlabel", PlayerPrefsWrapper::GetString("playerName", ""));
    std::string rank = "-";
    if (type == LeaderboardType::WeeklyFriends) rank = std::to_string(GetTimeEvent::last_friend_rank);
    else if (type == LeaderboardType::WeeklyCountry) rank = std::to_string(GetTimeEvent::last_country_rank);
    else if (type == LeaderboardType::WeeklyOverall) rank = std::to_string(GetTimeEvent::last_overall_rank);
    SetWeeklyCell(gameObject(), "idLabel", rank);
    ShowFlag(EncryptedPlayerPrefs::GetString("Country", ""));
    // The player's large avatar is the profile page's; until it is there, the default face.
    Prepare();
}

void WeeklyBoardItemIcon::Setup(const WeeklyPlayerRank& rank) {
    // Set before the download starts, because onDownloadDone compares the finished task with this
    // id.
    CurrentProfileId = ZDUtiles::GetFirstPartId(rank.userID);
    SetWeeklyCell(gameObject(), "scoreLabel", std::to_string(rank.score));
    SetWeeklyCell(gameObject(), "playerlabel", rank.name);
    SetWeeklyCell(gameObject(), "idLabel", std::to_string(rank.rank));
    ShowFlag(rank.country);
    LoadMemberImage(rank.userID, rank.avatar);
}

void WeeklyBoardItemIcon::LoadMemberImage(const std::string& profileId, const std::string& address) {
    // Without an address the row keeps its present picture. Only an id with neither "G:" nor a
    // dash is logged as an error.
    if (address.empty()) {
        if (profileId.find("G:") == std::string::npos && profileId.find('-') == std::string::npos)
            Debug::LogError("============================== Prepare to deprecate this ===============================");
        return;
    }
    // The callback holds a Ref and tests it, since the row can be gone by the time the download
    // ends.
    engine::Ref<WeeklyBoardItemIcon> self = this;
    DownloadManager::init();
    DownloadManager::Download(address, engine::Value(ZDUtiles::GetFirstPartId(profileId)),
                              [self](const std::shared_ptr<DownloadTask>& task) {
                                  if (self) self->onDownloadDone(task);
                              });
}

void WeeklyBoardItemIcon::onDownloadDone(const std::shared_ptr<DownloadTask>& task) {
    if (!task) return;
    if (!task->error.empty()) {
        Debug::LogError(task->error);
        return;
    }
    if (!task->texture) {
        Debug::LogError("null texture");
        return;
    }
    // Only while the row still shows that player.
    if (RowId(task->userData) == CurrentProfileId) SetAvatar(task->texture);
}

void WeeklyBoardItemIcon::SetAvatar(std::shared_ptr<engine::Texture> picture) {
    if (!picture) {
        Debug::LogError("????");
        return;
    }
    // SetAvatar may be called before OnStart, when uiTex is not yet found.
    Prepare();
    if (uiTex) LeaderBoardItemIcon::ShowPicture(uiTex.get(), std::move(picture));
}

// Shows the mark only if some friend's FBId equals facebookId; with no manager or an empty
// facebookId it is hidden.
void WeeklyBoardItemIcon::SetFBIcon() {
    bool friendOnNetwork = false;
    if (FacebookManager* facebook = FacebookManager::Instance.get(); facebook && !facebookId.empty())
        for (const auto& f : facebook->FacebookFriends) friendOnNetwork = friendOnNetwork || (f && f->FBId == facebookId);
    if (fb) fb->SetActive(friendOnNetwork);
}

void WeeklyBoardItemIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(avatar);
    map.Remap(uiTex);
    map.Remap(flag);
    map.Remap(fb);
}
