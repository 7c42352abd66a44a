/*
 * Runs one row of a club's member list. Setup binds a member record to the row and redraws it; the
 * buttons, the presence updates and the avatar reply then work from that bound record. A row may
 * be bound to another record at a later time, so the avatar reply compares records before it
 * touches the widgets. Download state and the kick tick live in the shared record, not in the row,
 * and so outlast a rebinding.
 */
#include "social/MemberItem.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "engine/ui/UICheckbox.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "engine/render/Texture2D.h"
#include "profile/AvatarManager.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomJoiner.h"
#include "social/ChatManager.h"
#include "social/ClubDialogs.h"
#include "social/ClubPageRules.h"
#include "social/DriftClubManager.h"
#include "social/GiftingPage.h"
#include "ui/GuiManager.h"
#include "ui/UITextureDynamic.h"

namespace {

void SetMemberRowText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (auto* l = label.get()) l->SetText(text);
}

void ShowIf(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}

} // namespace

// UpdateStatus has two overloads; the template argument picks the one without parameters for the
// message. The routine's name must match the one OnPlay starts.
MemberItem::MemberItem() {
    RegisterMessage("OnPlay", &MemberItem::OnPlay);
    RegisterMessage("OnGift", &MemberItem::OnGift);
    RegisterMessage("OnKick", &MemberItem::OnKick);
    RegisterMessage("DoKick", &MemberItem::DoKick);
    RegisterMessage<MemberItem, bool>("OnChecked", &MemberItem::OnChecked);
    RegisterMessage<MemberItem>("UpdateStatus", &MemberItem::UpdateStatus);
    RegisterRoutine("joinPlayerRoom", &MemberItem::joinPlayerRoom);
}

// A copy is a row of its own: it makes its own subscriptions.
MemberItem::MemberItem(const MemberItem& other)
    : BetterListItem(other), rank(other.rank), name(other.name), points(other.points), flag(other.flag),
      avatar(other.avatar), statusOff(other.statusOff), statusON(other.statusON), statusAway(other.statusAway),
      leaderIcon(other.leaderIcon), meHighlighter(other.meHighlighter), playButton(other.playButton), kickButton(other.kickButton),
      giftButton(other.giftButton), select(other.select), member(other.member), memberIndex(other.memberIndex) {}

// A new widget reference has to be added both here and in the copy constructor. The member is
// shared data, not part of the row's object tree, and is not remapped.
void MemberItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(rank);
    map.Remap(name);
    map.Remap(points);
    map.Remap(flag);
    map.Remap(avatar);
    map.Remap(statusOff);
    map.Remap(statusON);
    map.Remap(statusAway);
    map.Remap(leaderIcon);
    map.Remap(meHighlighter);
    map.Remap(playButton);
    map.Remap(kickButton);
    map.Remap(giftButton);
    map.Remap(select);
}

void MemberItem::OnDeactivated() {
    // A face still on its way is asked again by the next row that shows the member.
    if (member && member->imageDownloading && !member->imageDownloaded) member->imageDownloading = false;
}

void MemberItem::OnDestroyed() {
    // The chat's callback holds a weak pointer to this token, so releasing it cuts the callback
    // off from the row before the row is gone.
    presenceToken_.reset();
    if (member && member->imageDownloading && !member->imageDownloaded) member->imageDownloading = false;
}

void MemberItem::Setup(std::shared_ptr<DriftClubMember> shown, int index) {
    OnCreated();
    if (shown) {
        // Decided before the move below, which empties shown. The player's own row gets no play
        // button, and one kind of room is enough for the others.
        const bool joinable = !club_rules::IsPlayer(*shown) && (shown->room || shown->webRoom) &&
                              RoomJoiner::IsJoinable(shown->room.get(), shown->webRoom.get(), "");
        ShowIf(playButton, joinable);
    }
    member = std::move(shown);
    memberIndex = index;
    if (!member) {
        // Flattens a copy, so targetScale keeps its height and the next Setup with a member
        // restores the row.
        engine::Vector3 collapsed = targetScale;
        collapsed.y = 0.0f;
        transform()->SetLocalScale(collapsed);
        return;
    }
    transform()->SetLocalScale(targetScale);
    const bool me = club_rules::IsPlayer(*member);
    // On the player's own row the locally stored name wins over the one in the record, unless it
    // is empty.
    const std::string stored = me ? engine::PlayerPrefs::GetString("playerName", "") : std::string();
    SetMemberRowText(name, stored.empty() ? member->name : stored);
    SetMemberRowText(rank, "");
    SetMemberRowText(points, std::to_string(member->level));
    SetFlag(member->flagDownloaded ? member->country : ConfigFile::defaultFlag);
    // Shared by the rows and taken before the first ShowAvatar; taken later, it could be some
    // member's face instead of the neutral picture.
    if (avatar && !defaultAvatar_) defaultAvatar_ = avatar->mainTexture();
    // imageDownloading means "asked for" and stays set after success. Asked and arrived shows the
    // face, asked and pending shows the default, and not asked shows the default and sends the
    // request.
    if (member->imageDownloading) {
        ShowAvatar(member->imageDownloaded ? member->image : nullptr);
    } else {
        ShowAvatar(nullptr);
        LoadMemberImageUrl(member);
    }

    auto* manager = DriftClubManager::instance();
    const auto* club = manager && manager->joinedClub ? manager->joinedClub->club_info.get() : nullptr;
    if (club) {
        // The owner's own row also comes through here, which is why the other branch can hide the
        // leader icon without a comparison.
        if (me || !club_rules::IsOwner(*club)) {
            ShowIf(kickButton, false);
            ShowIf(giftButton, false);
            ShowIf(leaderIcon, member->profileID == club->ownerId);
        } else {
            ShowIf(kickButton, true);
            ShowIf(giftButton, true);
            ShowIf(leaderIcon, false);
        }
    } else {
        ShowIf(kickButton, false);
        ShowIf(giftButton, false);
        ShowIf(leaderIcon, false);
    }
    ShowIf(meHighlighter, me);
    UpdateStatus();
    // The new member is already bound, so a change event raised by this call would write the same
    // value back to the right record.
    if (auto* box = select.get()) box->SetChecked(member->selected);
    Subscribe();
}

// Runs on each Setup with a member, but the two guards keep a reused row from subscribing twice.
void MemberItem::Subscribe() {
    if (!check_ && select) check_ = select->onStateChange.Subscribe([this](bool state) { OnChecked(state); });
    if (presenceToken_) return;
    presenceToken_ = std::make_shared<MemberItem*>(this);
    std::weak_ptr<MemberItem*> weak = presenceToken_;
    ChatManager::OnStatusUpdateCallBack.push_back([weak](const std::string& user, int status) {
        if (auto row = weak.lock()) (*row)->UpdateStatus(user, status);
    });
}

void MemberItem::ShowAvatar(std::shared_ptr<engine::Texture> picture) {
    if (auto* widget = avatar.get()) widget->SetMainTexture(picture ? picture : defaultAvatar_);
}

void MemberItem::LoadMemberImageUrl(std::shared_ptr<DriftClubMember> shown) {
    if (!shown) return;
    // Set before the request goes out, so another Setup of the same record does not ask again.
    shown->imageDownloading = true;
    engine::Ref<MemberItem> self(this);
    AvatarManager::GetAvatar(shown->profileID, [self, shown](const std::string&, const std::optional<PlayerInfoReply>& reply,
                                                             AvatarManager::Picture picture) {
        auto* row = self.get();
        // The row may be gone or show someone else by now. The record is filled in either way; the
        // widgets change only while the row still shows it.
        const bool showing = row && row->member == shown;
        if (!reply || !reply->error.empty()) return;   // asked once while the record lives
        shown->country = reply->country_code;
        shown->flagDownloaded = true;
        if (showing) row->SetFlag(shown->country);
        if (!picture) {
            if (showing) row->ShowAvatar(nullptr);
            return;
        }
        shown->image = picture;
        shown->imageDownloaded = true;
        if (showing) row->ShowAvatar(picture);
    });
}

void MemberItem::SetFlag(const std::string& code) {
    // The code "de" gives "flags/flag_de". An empty code leaves the flag as it is, and a file
    // already set is not set again.
    if (code.empty() || !flag) return;
    const std::string file = "flags/flag_" + code;
    if (flag->file != file) flag->SetFile(file);
}

// The icons are compared with one presence value, so at most one of them is shown.
void MemberItem::ShowPresence(int status) {
    const auto presence = club_pages::PresenceOf(status);
    ShowIf(statusOff, presence == club_pages::Presence::Offline);
    ShowIf(statusON, presence == club_pages::Presence::Online);
    ShowIf(statusAway, presence == club_pages::Presence::Away);
}

void MemberItem::UpdateStatus() {
    if (!member) {
        ShowPresence(-1);
        return;
    }
    ShowPresence(DriftClubManager::instance() ? DriftClubManager::GetUserStatus(member->profileID) : 0);
}

void MemberItem::UpdateStatus(const std::string& user, int status) {
    if (!member) {
        ShowPresence(-1);
        return;
    }
    // The callback reports any user's change, so the row picks out its own member.
    if (user == member->profileID) ShowPresence(status);
}

void MemberItem::OnPlay() {
    auto* manager = DriftClubManager::instance();
    if (manager && manager->joinedClub && manager->joinedClub->club_event) engine::PlayerPrefs::SetString("ClubEvent", "true");
    StartRoutine("joinPlayerRoom");
}

engine::Routine MemberItem::joinPlayerRoom() {
    // The room is read once, when the join starts: a poll may clear the member's room later.
    const auto room = member ? member->room : nullptr;
    const auto webRoom = member ? member->webRoom : nullptr;
    if (!room && !webRoom) {
        Debug::Log("MemberItem : the member has no room to join");
        co_return;
    }
    if (NetworkLobby::version == -1) {
        GuiManager::ShowDriftClubIsNotAvailableInOffline();
        co_return;
    }
    // Must be set before the join: MyClub::OnJoinedRoom ignores a joined room unless it reads
    // "Club" here.
    NetworkLobby::guiState = "Club";
    RoomJoiner::Join(room, webRoom, false);
    co_return;
}

void MemberItem::OnGift() {
    if (!member) return;
    if (auto* page = GiftingPage::Instance()) page->ShowClubGift(*member);
}

void MemberItem::OnKick() {
    if (!member) return;
    club_dialogs::Under(GuiManager::ShowKickPlayerFromClubConfirmation(gameObject(), member->name));
}

void MemberItem::DoKick() {
    if (!member) return;
    Debug::Log("On Kick : testing " + member->profileID);
    auto* manager = DriftClubManager::instance();
    // Checked again because the club may have changed while the confirmation was open.
    if (manager && manager->joinedClub && manager->joinedClub->club_info)
        manager->ClubKick(manager->joinedClub->club_info->ownerId, {member->profileID});
}

void MemberItem::OnChecked(bool state) {
    if (member) member->selected = state;
}
