/*
 * Shows one club of the join list and sends its join request. Setup binds the row to a club and is
 * called again whenever the list gives the row another entry, so everything shown is rewritten
 * there. OnJoinClicked either joins directly or opens the password dialog; both ways lead to
 * OnPasswordSubmit, which asks DriftClubManager to join by name.
 */
#include "social/ClubItem.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "social/ClubDialogs.h"
#include "social/DriftClubManager.h"
#include "ui/GuiManager.h"
#include "ui/UITextureDynamic.h"

namespace {

void SetClubRowText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (auto* l = label.get()) l->SetText(text);
}

} // namespace

ClubItem::ClubItem() : defaultFlag(ConfigFile::defaultFlag) {
    backborder = 0.01f;
    imgsize = 100;
    RegisterMessage("OnJoinClicked", &ClubItem::OnJoinClicked);
    RegisterMessage("OnPasswordSubmit", &ClubItem::OnPasswordSubmit);
    RegisterMessage("OnPasswordCancel", &ClubItem::OnPasswordCancel);
}

void ClubItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(rank);
    map.Remap(name);
    map.Remap(leader);
    map.Remap(members);
    map.Remap(flag);
}

void ClubItem::Setup(std::shared_ptr<DriftClub> shown, int index) {
    OnCreated();
    club = std::move(shown);
    if (!club) {
        // An empty row is squashed to height 0 instead of being switched off. targetScale itself
        // is not changed, so the next Setup with a club restores the full size.
        engine::Vector3 collapsed = targetScale;
        collapsed.y = 0.0f;
        transform()->SetLocalScale(collapsed);
        return;
    }
    // Written to the shared club object, not a copy. The index counts from 0 and the rank from 1,
    // so index 0 shows "1".
    club->clubIndex = index;
    transform()->SetLocalScale(targetScale);
    SetClubRowText(name, club->name);
    SetClubRowText(rank, std::to_string(club->clubIndex + 1));
    SetClubRowText(leader, club->ownerName);
    SetClubRowText(members, std::to_string(club->memberCount) + "/12");
    SetFlag(club->country.empty() ? defaultFlag : club->country);
}

void ClubItem::SetFlag(const std::string& code) {
    if (code.empty() || !flag) return;
    if (flag->file.find(code) != std::string::npos) return;
    flag->SetFile("flags/flag_" + code);
}

void ClubItem::OnJoinClicked() {
    if (!club) return;
    // IsOwner takes a whole club, so a blank one carrying just the owner's id is enough for the
    // test.
    DriftClub owner;
    owner.ownerId = club->ownerId;
    const bool own = club_rules::IsOwner(owner);
    const bool askOwn = GameConfig::bundleIdentifier() == "com.tavrosk.helvane";
    // Public clubs never ask. A private club of the player's own skips the question too, except
    // under the bundle identifier above, where it asks like any other private club.
    if (club->isPublic || (own && !askOwn)) {
        // The owned club's PIN goes only with a join of that club.
        std::string password;
        if (auto* manager = own ? DriftClubManager::instance() : nullptr;
            manager && manager->ownedClub && manager->ownedClub->club_info)
            password = manager->ownedClub->club_info->password;
        OnPasswordSubmit(password);
        return;
    }
    club_dialogs::Under(GuiManager::ShowEnterPasswordMessage(gameObject()));
}

void ClubItem::OnPasswordSubmit(std::string password) {
    if (!club) return;
    // No callbacks are passed, so the row does not learn the outcome.
    if (auto* manager = DriftClubManager::instance()) manager->JoinClub(club->name, password, nullptr, nullptr);
}

void ClubItem::OnPasswordCancel(std::string) {}
