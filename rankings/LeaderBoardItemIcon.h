#pragma once
// One row of a leaderboard page: the player's avatar (from the screen's cache or the avatar
// service), the friend mark, the join-or-watch button and the tap that opens the profile popup.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Texture;
class UITexture;
}
struct DownloadTask;
class JoinWatchButton;
class LeaderBoardView2;

class LeaderBoardItemIcon : public engine::Behaviour {
public:
    LeaderBoardItemIcon();
    LeaderBoardItemIcon(const LeaderBoardItemIcon&) = default;

    int imgsize = 100;
    engine::Ref<engine::GameObject> avatar;
    engine::Ref<LeaderBoardView2> lview;
    engine::Ref<JoinWatchButton> joinWatchButton;
    std::string CurrentProfileId;
    std::string facebookId;
    engine::Ref<engine::GameObject> fb;
    engine::Ref<engine::UITexture> uiTex;
    engine::Ref<engine::UITexture> flag;

    static std::vector<engine::Ref<LeaderBoardItemIcon>> all;
    static std::shared_ptr<engine::Texture> defaultFace;
    static std::shared_ptr<engine::Texture> defaultFlag;

    // "theme1/HD/Profile", loaded on first need.
    static std::shared_ptr<engine::Texture> DefaultFace();
    // "theme1/HD/flags/flag_" + code; the default flag for an empty code.
    static std::shared_ptr<engine::Texture> FlagPicture(const std::string& code);
    // A new material on "Unlit/Transparent Colored" with the picture as its main texture.
    static void ShowPicture(engine::UITexture* widget, std::shared_ptr<engine::Texture> picture);

    void OnSelectItem() {}
    void OnUnSelectItem() {}
    void LoadAvatarFor(const std::string& profileId);
    void SetAvatar(std::shared_ptr<engine::Texture> picture);
    void SetFBIcon();
    bool isFBFriend() const;
    void LoadProfile();
    void fillAvatar();
    void fillFlag();
    void HideJoinWatchButton();

    // The older direct avatar path; nothing in the game starts it.
    engine::Routine LoadMemberImageUrl(std::string profileId);
    void LoadMemberImage(const std::string& profileId, const std::string& url);
    void onDownloadUrlDone(const std::shared_ptr<DownloadTask>& task);
    void onDownloadDone(const std::shared_ptr<DownloadTask>& task);

    // The row of `all` that shows id: this one when it does, else the first that does.
    LeaderBoardItemIcon* RowShowing(const std::string& id);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
