/*
 * View, tabs and rows are three behaviours joined by Refs. The view lists its tabs and each tab
 * points back to the view, so a choice can start at either end: a tab click sets the view's lType,
 * while OnSelectItem works from a page back to its tab. Rows know neither; the view finds them
 * under a page and fills them once at start.
 */
#pragma once
// Last week's results: three pages (friends, overall, country) of rows, the player's own row
// first, tabs that switch them and a strip of the prizes for places one to three.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "rankings/ScoreReplay.h"
#include "startup/WeeklyPlayerRank.h"

namespace engine {
class Texture;
class UITexture;
}
struct DownloadTask;
class LastWeekResultTab;
class UIGridSelected;
class UILabelDynamic;
class UITextureDynamic;

class LastWeekResultView : public engine::Behaviour {
public:
    LastWeekResultView();
    LastWeekResultView(const LastWeekResultView&) = default;

    // Told by a clicked tab which page to bring up.
    engine::Ref<UIGridSelected> grid;
    engine::Ref<engine::GameObject> offsetFriends;
    engine::Ref<engine::GameObject> offsetOverall;
    engine::Ref<engine::GameObject> offsetCountry;
    engine::Ref<UILabelDynamic> rewardLabel1;
    engine::Ref<UILabelDynamic> rewardLabel2;
    engine::Ref<UILabelDynamic> rewardLabel3;
    engine::Ref<UITextureDynamic> rewardIcon;
    // Empty entries are allowed; the loops over the tabs skip them.
    std::vector<engine::Ref<LastWeekResultTab>> tabs;
    // The board now chosen, from which the tabs derive their highlight.
    LeaderboardType lType = LeaderboardType::WeeklyFriends;

    void Load(LeaderboardType type);
    void SetRewards(LeaderboardType type);
    void OnSelectItem(engine::GameObject* selected);
    void Close();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class LastWeekResultTab : public engine::Behaviour {
public:
    LastWeekResultTab();
    LastWeekResultTab(const LastWeekResultTab&) = default;

    engine::Ref<LastWeekResultView> lastWeekResultView;
    // The page belonging to this tab; OnSelectItem matches the selected object against it, so it
    // must be the same object the grid reports.
    engine::Ref<engine::GameObject> offset;
    LeaderboardType lType = LeaderboardType::WeeklyFriends;

    void OnClick();
    void updateSelect();
    void doSelect(bool selected);

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class WeeklyBoardItemIcon : public engine::Behaviour {
public:
    // Carries the avatar's texture widget, or is given one by Prepare.
    engine::Ref<engine::GameObject> avatar;
    engine::Ref<engine::UITexture> uiTex;
    engine::Ref<engine::UITexture> flag;
    engine::Ref<engine::GameObject> fb;
    std::string CurrentProfileId;
    std::string facebookId;

    // Shared by all rows and loaded by the first Prepare that finds them empty.
    static inline std::shared_ptr<engine::Texture> defaultFace;
    static inline std::shared_ptr<engine::Texture> defaultFlag;

    void SetupMe(LeaderboardType type);
    void Setup(const WeeklyPlayerRank& rank);
    void SetAvatar(std::shared_ptr<engine::Texture> picture);
    void LoadMemberImage(const std::string& profileId, const std::string& address);
    void SetFBIcon();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // Must run before uiTex, flag or fb is used.
    void Prepare();
    void ShowFlag(const std::string& code);
    void onDownloadDone(const std::shared_ptr<DownloadTask>& task);
};
