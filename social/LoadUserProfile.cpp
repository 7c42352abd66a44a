/*
 * Shows one chat partner's picture and online state. Setup stores the partner and either shows the
 * picture kept on the contact or starts Fetch to download it. Online messages only update the
 * contact and raise onlineStatusUpdate; OnFrame then redraws the lights. Deactivation ends the
 * subscription and forgets the partner, so Setup is needed again after each opening.
 */
#include "social/LoadUserProfile.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/GameConfig.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UITexture.h"
#include "rankings/FriendsViewProfile.h"
#include "social/IMResponeFriend.h"
#include "social/InboxManager.h"
#include "social/PlayerInfoReply.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

namespace {

void ProfileShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

} // namespace

LoadUserProfile::LoadUserProfile() { RegisterMessage("OnClick", &LoadUserProfile::OnClick); }

// Copies only the layout's references and the size. The partner, the collider cache, the default
// picture and the subscription start empty, so a copy finds its own.
LoadUserProfile::LoadUserProfile(const LoadUserProfile& o)
    : Behaviour(o), avatar(o.avatar), statusOff(o.statusOff), statusON(o.statusON), statusAway(o.statusAway), imgsize(o.imgsize) {}

void LoadUserProfile::OnCreate() {
    // A separate flag is needed because the default picture may itself be null. Once set, it keeps
    // a later call from taking a partner's picture for the default.
    if (avatar && !defaultTaken_) {
        defaultAvatar_ = avatar->mainTexture();
        defaultTaken_ = true;
    }
}

engine::UIBoxCollider* LoadUserProfile::collider() {
    if (!_collider) _collider = GetComponent<engine::UIBoxCollider>();
    return _collider.get();
}

void LoadUserProfile::Setup(std::shared_ptr<IMResponeFriend> partner) {
    friendInfo = std::move(partner);
    if (friendInfo && friendInfo->bigImage) {
        Show(friendInfo->bigImage);
    } else {
        // The default goes up first, so the previous partner's picture doesn't linger during the
        // download. An inactive object starts no fetch and keeps the default.
        Show(nullptr);
        if (friendInfo && gameObject()->activeInHierarchy()) StartRoutine(Fetch(friendInfo));
    }
    UpdateOnlineStatus();
}

// Without a partner or a connection both lights are off, since the state is unknown. The away
// light is switched off in every case.
void LoadUserProfile::UpdateOnlineStatus() {
    const bool known = friendInfo && NetworkChecker::CheckInternetConnection();
    ProfileShown(statusON.get(), known && friendInfo->isOnline);
    ProfileShown(statusOff.get(), known && !friendInfo->isOnline);
    ProfileShown(statusAway.get(), false);
}

void LoadUserProfile::Show(std::shared_ptr<engine::Texture2D> picture) {
    if (!avatar) return;
    // Without a picture the widget is off: the layout's frame shows through.
    avatar->SetEnabled(picture || defaultAvatar_);
    if (!picture) {
        avatar->SetMainTexture(defaultAvatar_);
        return;
    }
    // Set for a partner's picture only; falling back to the default leaves the current shader in
    // place.
    avatar->SetShader(engine::Shader::Find("Unlit/Transparent Colored"));
    avatar->SetMainTexture(std::move(picture));
}

// Makes two requests in turn: the player's information, then the picture at the address it names.
// Any failure ends the routine quietly and leaves what is shown. The partner is held by value, so
// the contact outlives a change of chat during the waits.
engine::Routine LoadUserProfile::Fetch(std::shared_ptr<IMResponeFriend> partner) {
    engine::WebForm form;
    form.AddField("myID", ConfigFile::UserIDWithBundle());
    form.AddField("userID", partner->friendID.value_or(""));
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_player_info.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) co_return;
    const auto reply = ReadReply<PlayerInfoReply>(*request);
    if (!reply || !reply->error.empty()) co_return;
    if (reply->avatar_url.empty()) {
        Debug::LogError("============================== Prepare to deprecate this ===============================");
        co_return;
    }
    auto picture = RequestManager::GetTexture(reply->avatar_url);
    co_await picture->Send();
    if (!picture->error().empty() || !IsPictureData(picture->bytes())) co_return;
    auto decoded = DecodeDownloadedPicture(picture->bytes());
    if (!decoded) co_return;
    // The picture is kept on the contact even if the chat has moved on, so the next Setup for it
    // needs no download. It is shown only while that same contact is still the current one.
    partner->bigImage = decoded;
    if (friendInfo == partner) Show(decoded);
}

void LoadUserProfile::OnClick() {
    Debug::Log("OnUserProfile : Clicked");
    if (!friendInfo) return;
    if (engine::GameObject* popup = GuiManager::PushGui("FriendsViewProfile", ""))
        if (auto* profile = popup->GetComponent<FriendsViewProfile>()) profile->GetProfile(friendInfo->friendID.value_or(""));
}

// Several messages between two frames lead to one redraw with the last state received.
void LoadUserProfile::OnReceiveIMFriendOnline(const IMFriendOnline& msg) {
    if (!friendInfo || msg.friendID.value_or("") != friendInfo->friendID.value_or("")) return;
    friendInfo->isOnline = msg.isOnline;
    onlineStatusUpdate = true;
}

void LoadUserProfile::OnActivated() {
    // The handler captures this, so the token must be reset when the object is deactivated.
    online_ = InboxManager::OnReceiveIMFriendOnline.Subscribe([this](const IMFriendOnline& m) { OnReceiveIMFriendOnline(m); });
}

void LoadUserProfile::OnDeactivated() {
    online_.Reset();
    friendInfo = nullptr;
}

void LoadUserProfile::OnFrame() {
    if (!onlineStatusUpdate) return;
    // Lowered before the redraw, so each raised flag is answered once.
    onlineStatusUpdate = false;
    UpdateOnlineStatus();
}

void LoadUserProfile::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(avatar);
    map.Remap(statusOff);
    map.Remap(statusON);
    map.Remap(statusAway);
}
