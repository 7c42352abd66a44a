/*
 * Shows one entry of the invite list and sends its invitation. Setup binds the row to a shared
 * InviteData record, fills the labels and starts LoadPicture when the record has no picture under
 * way. Replies are written to the record first and reach the row only if it still shows that
 * record. OnInvite marks the record, then messages a player directly, or for a club also writes
 * its id into the room's properties.
 */
#include "social/InviteItem.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/JoinedPlayersGUI.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomExt.h"
#include "platform/PropertyTable.h"
#include "platform/RoomClient.h"
#include "profile/AvatarManager.h"
#include "social/InboxManager.h"
#include "social/PlayerInfoReply.h"
#include "ui/UITextureDynamic.h"

InviteItem::InviteItem() {
    backborder = 0.01f;
    imgsize = 100;
    wf = NetworkLobby::wf;
    RegisterMessage("OnInvite", &InviteItem::OnInvite);
}

void InviteItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(name);
    map.Remap(level);
    map.Remap(online);
    map.Remap(avatar);
    map.Remap(flag);
    map.Remap(inviteButton);
}

void InviteItem::OnCreate() {
    BetterListItem::OnCreate();
    // Taken before ShowPicture replaces the material; the test keeps a later run from adopting a
    // player's picture as the default.
    if (!defaultAvatar && avatar) defaultAvatar = avatar->material();
    if (auto* picture = flag.get()) picture->SetFile("flags/flag_" + ConfigFile::defaultFlag);
}

void InviteItem::OnDeactivated() { DropUnfinishedPicture(); }
void InviteItem::OnDestroyed() { DropUnfinishedPicture(); }

// The record outlives the row. Were the flag left set on an unfinished load, the next Setup would
// take it as still under way and show the default picture without asking again.
void InviteItem::DropUnfinishedPicture() {
    if (member && member->imageDownloading && !member->imageDownloaded) member->imageDownloading = false;
}

// An empty code leaves the flag already on the row.
void InviteItem::SetFlag(const std::string& code) {
    if (code.empty() || !flag) return;
    flag->SetFile("flags/flag_" + code);
}

// Null brings back the default picture. A real one gets a material of its own, so the default
// material is never altered.
void InviteItem::ShowPicture(const std::shared_ptr<engine::Texture>& picture) {
    if (!avatar) return;
    if (!picture) {
        if (defaultAvatar) avatar->SetMaterial(defaultAvatar);
        return;
    }
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetMainTexture(picture);
    avatar->SetMaterial(material);
}

void InviteItem::Setup(std::shared_ptr<InviteData> entry, int index) {
    OnCreated();
    member = std::move(entry);
    memberIndex = index;
    // A row without an entry is flattened to zero height instead of being deactivated; the next
    // Setup with an entry restores targetScale.
    if (!member) {
        engine::Vector3 collapsed = targetScale;
        collapsed.y = 0.0f;
        transform()->SetLocalScale(collapsed);
        return;
    }
    transform()->SetLocalScale(targetScale);
    if (auto* label = name.get()) label->SetText(member->name);
    if (auto* label = level.get()) label->SetText(std::to_string(member->level));
    if (auto* label = online.get()) label->gameObject()->SetActive(member->isOnline);
    SetFlag(member->country);
    // imageDownloading stays set after success, so the two flags read together: both set means the
    // picture is there, only imageDownloading means it has not arrived, and neither means it must
    // be requested.
    if (member->imageDownloading) {
        ShowPicture(member->imageDownloaded ? member->image : nullptr);
    } else {
        ShowPicture(nullptr);
        if (gameObject()->activeInHierarchy()) LoadPicture();
    }
    QVStandardExt::UTILES::enableChildrenByName(transform(), !member->hasInvited, "Invite");
    // Players already in the room get no invite button. Clubs skip this test because their id is
    // not a player's.
    if (!member->isClub && !member->hasInvited)
        QVStandardExt::UTILES::enableChildrenByName(transform(), !NetworkLobby::CheckJoinedPlayer(member->id), "Invite");
}

// Marks the record before requesting, so another Setup of it does not start a second load. The
// callbacks hold the record itself and a reference to the row, since by the time they run the row
// may be gone or bound to another entry.
void InviteItem::LoadPicture() {
    const std::shared_ptr<InviteData> shown = member;
    shown->imageDownloading = true;
    const engine::Ref<InviteItem> self(this);
    auto take = [self, shown](const std::shared_ptr<engine::Texture2D>& picture) {
        // A missing picture leaves imageDownloaded false, which lets DropUnfinishedPicture reopen
        // the record for another try.
        if (!picture) return;
        shown->image = picture;
        shown->imageDownloaded = true;
        if (auto* row = self.get(); row && row->member == shown) row->ShowPicture(picture);
    };
    if (shown->isClub) {
        if (shown->imageUrl.empty()) {
            Debug::LogError("============================== Prepare to deprecate this ===============================");
            return;
        }
        DownloadManager::Download(shown->imageUrl, engine::Value(shown->id),
                                  [take](const std::shared_ptr<DownloadTask>& task) {
                                      if (task && task->error.empty()) take(task->texture);
                                  });
        return;
    }
    AvatarManager::GetAvatar(shown->id, [self, shown, take](const std::string&, const std::optional<PlayerInfoReply>& reply,
                                                           AvatarManager::Picture picture) {
        // A failed reply changes neither the country nor the picture.
        if (!reply || !reply->error.empty()) return;
        shown->country = reply->country_code;
        if (auto* row = self.get(); row && row->member == shown) row->SetFlag(shown->country);
        take(picture);
    });
}

void InviteItem::OnInvite() {
    if (!member) return;
    Debug::Log("OnInvite : " + member->name);
    // Kept in the record, so a redrawn row still hides its button.
    member->hasInvited = true;
    QVStandardExt::UTILES::enableChildrenByName(transform(), false, "Invite");
    auto& client = GameRoomService::Client();
    if (!client.InRoom()) return;
    auto* inbox = InboxManager::instance();
    const std::string room = client.RoomName(), password = RoomExt::GetPassword();
    if (!member->isClub) {
        // The inbox knows players by their plain id: a member's profile id loses its bundle part.
        const std::string to = member->id.substr(0, member->id.find("_#$_"));
        if (inbox) inbox->SendIMInvitation(to, member->name, room, password);
        return;
    }
    PropertyTable changes;
    changes.Set(std::string("BlueTeamName"), member->id);
    client.SetRoomProperties(changes, wf);
    // Asks the players screen to rebuild its list now that the room's property has been changed.
    if (auto* screen = JoinedPlayersGUI::instance.get()) screen->refreshList = true;
    if (inbox) inbox->SendIMClubInvitation(member->id, member->name, room, password);
}
