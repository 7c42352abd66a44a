#pragma once
// The inbox's player search on the requests tab: a field with search and reset buttons, a
// waiting bar and the found players' rows (name, flag, avatar, game icon) with a private
// message and the profile popup.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "social/IMRecords.h"
#include "ui/BetterListItem.h"

namespace engine {
class Texture2D;
class UILabel;
class UITexture;
}
class BetterList;
class FriendRequestsPage;
class UIInputDynamic;
class UITextureDynamic;

// A found player with the picture fetched for the rows.
struct FoundPlayer {
    IMUserSearch user;
    std::shared_ptr<engine::Texture2D> image;
    bool imageDownloaded = false;
    bool imageDownloading = false;
};

class SearchItem : public BetterListItem {
public:
    SearchItem();
    SearchItem(const SearchItem& o);

    engine::Ref<engine::UILabel> name;
    engine::Ref<engine::UITexture> avatar;
    engine::Ref<UITextureDynamic> flag, gameIcon;
    std::vector<engine::Ref<engine::GameObject>> rowButtons;
    std::shared_ptr<FoundPlayer> user;
    int index = -1;

    void Setup(std::shared_ptr<FoundPlayer> u, int itemIndex);
    void SetAvatar(std::shared_ptr<engine::Texture2D> picture);
    void OnMessage();
    void OnOK(std::string text);
    void OnViewProfile();
    // "pm_hv" for the sibling game's players, else "pm_zd2".
    static std::string GameIconOf(const std::string& id);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Fetch(std::shared_ptr<FoundPlayer> u);
};

class SearchPage : public engine::Behaviour {
public:
    SearchPage();
    SearchPage(const SearchPage& o);

    engine::Ref<engine::GameObject> requestsPage, searchPage, loadingBar, searchBtn, resetBtn;
    engine::Ref<UIInputDynamic> searchInput;
    std::vector<std::shared_ptr<FoundPlayer>> users;
    engine::Ref<BetterList> betterList;
    engine::Ref<FriendRequestsPage> friendReqPage;
    std::vector<std::string> myUsers;
    bool search = false;

    void DoSearch();
    void Reset();
    void OnSearchInputChanged();
    void UpdateItems(int index);
    void Refresh();
    void OnUserSearchReply(const std::optional<std::vector<IMUserSearch>>& found);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::EventToken reply_;
    std::string lastText_;
};
