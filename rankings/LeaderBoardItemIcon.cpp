/*
 * Runs a leaderboard row: its avatar, flag, friend mark and the popup with the player's profile.
 * Avatars arrive by two routes, AvatarManager in LoadAvatarFor or a direct download through
 * LoadMemberImage, and both store the picture in the view's avatarImages under the first part of
 * the player's id. Since rows can be given another player while a request runs, a finished picture
 * goes to a row whose CurrentProfileId matches, found through the static list all, and not blindly
 * to the row that asked.
 */
#include "rankings/LeaderBoardItemIcon.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "core/GameConfig.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/JoinWatchButton.h"
#include "profile/AvatarManager.h"
#include "profile/GoogleAvatar.h"
#include "race_view/hud/ButtonMessageParam.h"
#include "rankings/FriendsViewProfile.h"
#include "rankings/LeaderBoardView2.h"
#include "social/FacebookManager.h"
#include "social/PlayerInfoReply.h"
#include "ui/GuiManager.h"

REPLY_RECORD(GoogleImage::Image, url, isDefault)
REPLY_RECORD(GoogleImage, image)

std::vector<engine::Ref<LeaderBoardItemIcon>> LeaderBoardItemIcon::all;
// Loaded on first use and then shared by the rows.
std::shared_ptr<engine::Texture> LeaderBoardItemIcon::defaultFace;
std::shared_ptr<engine::Texture> LeaderBoardItemIcon::defaultFlag;

namespace {

std::string UserId(const engine::Value& value) {
    std::string id;
    return value.TryGet(id) ? id : std::string();
}

} // namespace

LeaderBoardItemIcon::LeaderBoardItemIcon() {
    RegisterMessage("OnSelectItem", &LeaderBoardItemIcon::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &LeaderBoardItemIcon::OnUnSelectItem);
    RegisterMessage("LoadProfile", &LeaderBoardItemIcon::LoadProfile);
}

std::shared_ptr<engine::Texture> LeaderBoardItemIcon::DefaultFace() {
    if (!defaultFace) defaultFace = engine::Resources::Load<engine::Texture>("theme1/HD/Profile");
    return defaultFace;
}

// Only the default flag is cached. Any other code is loaded on each call, and the result is
// returned without a fallback.
std::shared_ptr<engine::Texture> LeaderBoardItemIcon::FlagPicture(const std::string& code) {
    if (code.empty()) {
        if (!defaultFlag) defaultFlag = engine::Resources::Load<engine::Texture>("theme1/HD/flags/flag_" + ConfigFile::defaultFlag);
        return defaultFlag;
    }
    return engine::Resources::Load<engine::Texture>("theme1/HD/flags/flag_" + code);
}

void LeaderBoardItemIcon::ShowPicture(engine::UITexture* widget, std::shared_ptr<engine::Texture> picture) {
    if (!widget) return;
    // A new material per call gives each widget its own, which lets SetAvatar swap the texture in
    // place without changing another row.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetMainTexture(std::move(picture));
    widget->SetMaterial(std::move(material));
}

void LeaderBoardItemIcon::OnCreate() {
    // Registered at creation, not at start, so RowShowing can find a row that was filled before it
    // started.
    all.push_back(this);
    if (joinWatchButton) joinWatchButton->gameObject()->SetActive(false);
}

void LeaderBoardItemIcon::OnStart() {
    // The screen may fill the row before the row's own start: keep what it showed.
    if (!uiTex) fillAvatar();
    if (!flag) fillFlag();
    if (!fb) {
        if (auto* mark = ZDUtiles::findChildByName(gameObject(), "fb")) fb = mark;
    }
    if (fb) fb->SetActive(false);
    SetFBIcon();   // a row the screen filled already shows its mark
    if (avatar) {
        // The avatar's button sends its message to this row instead of whatever target it was laid
        // out with.
        if (auto* button = avatar->GetComponent<ButtonMessageParam>()) button->target = gameObject();
    }
}

void LeaderBoardItemIcon::OnDestroyed() {
    // Also sweeps out entries whose Ref has become empty.
    all.erase(std::remove_if(all.begin(), all.end(), [this](const auto& r) { return !r || r.get() == this; }), all.end());
}

void LeaderBoardItemIcon::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(avatar);
    map.Remap(lview);
    map.Remap(joinWatchButton);
    map.Remap(fb);
    map.Remap(uiTex);
    map.Remap(flag);
}

void LeaderBoardItemIcon::HideJoinWatchButton() {
    if (joinWatchButton) joinWatchButton->gameObject()->SetActive(false);
}

void LeaderBoardItemIcon::fillAvatar() {
    if (!avatar) return;
    auto* widget = avatar->GetComponent<engine::UITexture>();
    if (!widget) widget = avatar->AddComponent<engine::UITexture>();
    uiTex = widget;
    ShowPicture(widget, DefaultFace());
}

void LeaderBoardItemIcon::fillFlag() {
    flag = ZDUtiles::findChildByName<engine::UITexture>(gameObject(), "flag", false);
    if (flag) ShowPicture(flag.get(), FlagPicture(""));
}

void LeaderBoardItemIcon::SetAvatar(std::shared_ptr<engine::Texture> picture) {
    if (!picture) {
        Debug::LogError("????");
        return;
    }
    // The row can receive a picture before OnStart, so the widget is fetched on demand; with no
    // avatar object there is nothing to draw on.
    if (!uiTex) fillAvatar();
    if (!uiTex) return;
    // Reuses the widget's material when there is one. Replacing the texture inside it does not go
    // through SetMaterial, so the widget is marked as changed afterwards.
    if (auto material = uiTex->material()) material->SetMainTexture(std::move(picture));
    else ShowPicture(uiTex.get(), std::move(picture));
    uiTex->MarkAsChanged();
}

// Tries this row first, then the others; returns null when no row shows the player.
LeaderBoardItemIcon* LeaderBoardItemIcon::RowShowing(const std::string& id) {
    if (CurrentProfileId == id) return this;
    for (const auto& row : all)
        if (row && row->CurrentProfileId == id) return row.get();
    return nullptr;
}

// Serves the avatar from the view's cache or asks AvatarManager for it. The cache is keyed by the
// first part of the id, while the request gets the full id.
void LeaderBoardItemIcon::LoadAvatarFor(const std::string& profileId) {
    if (!lview) return;
    const std::string id = ZDUtiles::GetFirstPartId(profileId);
    auto& cache = lview->avatarImages;
    if (auto it = cache.find(id); it != cache.end()) {
        if (auto* row = RowShowing(id)) row->SetAvatar(it->second);
        return;
    }
    // Entered before the request, so further calls for the same player hit the cache and start no
    // second request. A good reply replaces it; after a failed one the default face stays cached.
    cache[id] = DefaultFace();
    engine::Ref<LeaderBoardItemIcon> self = this;
    engine::Ref<LeaderBoardView2> view = lview;
    AvatarManager::GetAvatar(profileId, [self, view, id](const std::string&, const std::optional<PlayerInfoReply>& reply,
                                                         AvatarManager::Picture picture) {
        // The view owns the cache, so without it the result is dropped.
        if (!reply || !picture || !view) return;
        view->avatarImages[id] = picture;
        // If the asking row is gone, RowShowing cannot be called on it, and the list is searched
        // directly below.
        LeaderBoardItemIcon* row = self ? self->RowShowing(id) : nullptr;
        if (!row) {
            for (const auto& r : all)
                if (r && r->CurrentProfileId == id) {
                    row = r.get();
                    break;
                }
        }
        if (row) row->SetAvatar(picture);
    });
}

void LeaderBoardItemIcon::SetFBIcon() {
    if (fb) fb->SetActive(isFBFriend());
}

// False for an empty facebookId or a missing manager; empty friend entries are skipped.
bool LeaderBoardItemIcon::isFBFriend() const {
    if (facebookId.empty() || !FacebookManager::Instance) return false;
    const auto& friends = FacebookManager::Instance->FacebookFriends;
    return std::any_of(friends.begin(), friends.end(), [&](const auto& f) { return f && f->FBId == facebookId; });
}

void LeaderBoardItemIcon::LoadProfile() {
    auto* root = ZDUtiles::getMainParent(gameObject());
    // The popup is pushed with the name of this row's main parent; when none comes back, nothing
    // is loaded.
    auto* popup = GuiManager::PushGui("FriendsViewProfile", root->name());
    if (!popup) return;
    if (auto* profile = popup->GetComponentInChildren<FriendsViewProfile>(true)) profile->GetProfile(CurrentProfileId);
}

// The id is taken by value because the routine suspends at co_await, and a reference could outlive
// the caller's string. A transport error, an unreadable reply or an error named in the reply ends
// it before any picture is asked for.
engine::Routine LeaderBoardItemIcon::LoadMemberImageUrl(std::string profileId) {
    engine::WebForm form;
    form.AddField("myID", ConfigFile::UserIDWithBundle());
    form.AddField("userID", profileId);
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto www = RequestManager::Get(ConfigFile::SERVER_URL() + "get_player_info.jsp", form);
    co_await www->Send();
    if (!www->error().empty()) {
        Debug::LogError(www->error());
        co_return;
    }
    const auto reply = ReadReply<PlayerInfoReply>(*www);
    if (!reply) co_return;
    if (!reply->error.empty()) {
        Debug::LogError(GameConfig::bundleIdentifier() + ": " + reply->error + "->" + profileId);
        co_return;
    }
    LoadMemberImage(profileId, reply->avatar_url);
}

// An empty address leaves the picture alone. Otherwise the first part of the id travels as user
// data, which onDownloadDone needs as cache key and to find the row.
void LeaderBoardItemIcon::LoadMemberImage(const std::string& profileId, const std::string& url) {
    if (url.empty()) {
        if (profileId.find("G:") == std::string::npos && profileId.find('-') == std::string::npos)
            Debug::LogError("no avatar address for " + profileId);
        return;
    }
    engine::Ref<LeaderBoardItemIcon> self = this;
    DownloadManager::init();
    DownloadManager::Download(url, engine::Value(ZDUtiles::GetFirstPartId(profileId)),
                              [self](const std::shared_ptr<DownloadTask>& task) {
                                  if (self) self->onDownloadDone(task);
                              });
}

// Handles the first of two downloads: this one yields a text reply with the picture's address, the
// second fetches the picture itself.
void LeaderBoardItemIcon::onDownloadUrlDone(const std::shared_ptr<DownloadTask>& task) {
    if (!task || !task->error.empty()) return;
    auto image = ReadReplyText<GoogleImage>(task->text);
    if (!image) return;
    imgsize = 32;
    std::string url = image->image.url;
    // Asks for the size in imgsize: an address ending in "sz=50" then ends in "sz=32". One without
    // that text is used unchanged.
    if (auto at = url.find("sz=50"); at != std::string::npos) url.replace(at, 5, "sz=" + std::to_string(imgsize));
    engine::Ref<LeaderBoardItemIcon> self = this;
    // The user data is passed on, so the second download still knows its player.
    DownloadManager::Download(url, task->userData, [self](const std::shared_ptr<DownloadTask>& done) {
        if (self) self->onDownloadDone(done);
    });
}

void LeaderBoardItemIcon::onDownloadDone(const std::shared_ptr<DownloadTask>& task) {
    if (!task) return;
    if (!task->error.empty()) {
        Debug::LogError(task->error);
        return;
    }
    if (!task->texture) {
        Debug::LogError("null texture");
        return;
    }
    const std::string id = UserId(task->userData);
    // Without an id there is neither a cache key nor a row to look for.
    if (id.empty()) {
        Debug::LogError("profile is is null " + gameObject()->name());
        return;
    }
    // Cached before a row is sought, so the picture is kept even if no row shows the player now,
    // and LoadAvatarFor can use it later.
    if (lview) lview->avatarImages[id] = task->texture;
    if (auto* row = RowShowing(id)) row->SetAvatar(task->texture);
}
