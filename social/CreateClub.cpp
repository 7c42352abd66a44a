/*
 * Runs the page where a player founds a club or sees the one already owned. Activation picks one
 * of two faces from the manager's owned club. Submitting checks the name, hands a DriftClub to the
 * manager and leaves the rest to its callback, which shows an error or a success message;
 * OnCreateClubOK then swaps the form for the owned-club face. The club itself lives in
 * DriftClubManager and is looked up afresh at each use.
 */
#include "social/CreateClub.h"

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICheckbox.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "profile/AvatarManager.h"
#include "social/ClubDialogs.h"
#include "social/ClubPageRules.h"
#include "social/DriftClubManager.h"
#include "ui/GuiManager.h"

engine::Ref<CreateClub> CreateClub::instance_;

CreateClub::CreateClub() {
    RegisterMessage("OnSubmit", &CreateClub::OnSubmit);
    RegisterMessage("OnCreateClubOK", &CreateClub::OnCreateClubOK);
    RegisterMessage("OnRejoin", &CreateClub::OnRejoin);
    RegisterMessage("ShowInfo", &CreateClub::ShowInfo);
}

CreateClub* CreateClub::instance() {
    // Searches for the object while none is recorded and keeps what it finds; the result can still
    // be null.
    if (!instance_) instance_ = engine::FindObjectOfType<CreateClub>(true);
    return instance_.get();
}

void CreateClub::OnCreate() { instance_ = this; }

void CreateClub::OnDestroyed() {
    // A later instance may have taken the slot, so it is cleared just by its current holder.
    if (instance_.get() == this) instance_ = nullptr;
}

void CreateClub::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(nameInput);
    map.Remap(titleInput);
    map.Remap(descInput);
    map.Remap(isPublic);
    map.Remap(avatarImage);
    map.Remap(createClubPage);
    map.Remap(alreadyRegisteredPage);
}

void CreateClub::OnActivated() {
    loadAvatar(AvatarManager::myAvatarLarge);
    // Both faces are hidden first, so a return to the page does not leave the earlier one beside
    // the new one.
    if (auto* go = createClubPage.get()) go->SetActive(false);
    if (auto* go = alreadyRegisteredPage.get()) go->SetActive(false);
    auto* manager = DriftClubManager::instance();
    if (manager && manager->ownedClub) {
        Debug::Log("Modify Club");
        ShowAlreadyRegisteredPage();
    } else if (auto* go = createClubPage.get()) {
        go->SetActive(true);
    }
}

// The child named "avatar" is searched for while no widget is set, and the find is kept. A null
// picture leaves the current texture in place.
void CreateClub::loadAvatar(std::shared_ptr<engine::Texture2D> picture) {
    if (!avatarImage) {
        if (auto* found = ZDUtiles::findChildByName(gameObject(), "avatar"))
            avatarImage = found->GetComponent<engine::UITexture>();
    }
    if (!avatarImage || !picture) return;
    avatarImage->SetShader(engine::Shader::Find("Unlit/Transparent Colored"));
    avatarImage->SetMainTexture(picture);
}

void CreateClub::ShowAlreadyRegisteredPage() {
    auto* page = alreadyRegisteredPage.get();
    if (!page) return;
    page->SetActive(true);
    auto* manager = DriftClubManager::instance();
    // The page is already shown at this point; without club details its label keeps the text it
    // had.
    if (!manager || !manager->ownedClub || !manager->ownedClub->club_info) return;
    if (auto* found = ZDUtiles::findChildByName(page, "Label : yourclubinfo"))
        if (auto* label = found->GetComponent<engine::UILabel>())
            label->SetText(club_pages::OwnedClubText(*manager->ownedClub->club_info));
}

void CreateClub::OnSubmit() {
    const std::string name = nameInput ? nameInput->text() : std::string();
    if (name.empty()) {
        club_dialogs::Under(GuiManager::ShowCreateClubError("Name is missing"));
        return;
    }
    DriftClub club;
    club.name = name;
    club.title = titleInput ? titleInput->text() : std::string();
    club.description = descInput ? descInput->text() : std::string();
    club.isPublic = isPublic && isPublic->isChecked();
    auto* manager = DriftClubManager::instance();
    if (!manager) return;
    // The answer may come after the page is gone, hence a Ref checked in the callback instead of a
    // bare this.
    engine::Ref<CreateClub> self(this);
    manager->CreateClub(club, [self](const std::string& error) {
        if (auto* page = self.get()) page->OnCreateClub(error);
    });
}

void CreateClub::OnCreateClub(const std::string& error) {
    Debug::LogError("OnCreateClub 1 ");
    if (!error.empty()) {
        club_dialogs::Under(GuiManager::ShowCreateClubError(error));
        return;
    }
    auto* manager = DriftClubManager::instance();
    // The new club is read from the manager, so ownedClub must be set before the callback runs or
    // no message appears.
    if (!manager || !manager->ownedClub || !manager->ownedClub->club_info) return;
    club_dialogs::Under(
        GuiManager::ShowCreateClubMessage(gameObject(), club_pages::CreatedClubMessage(*manager->ownedClub->club_info)));
}

void CreateClub::OnCreateClubOK() {
    if (auto* go = createClubPage.get()) go->SetActive(false);
    ShowAlreadyRegisteredPage();
}

void CreateClub::OnRejoin() {
    auto* manager = DriftClubManager::instance();
    if (!manager || !manager->ownedClub || !manager->ownedClub->club_info) return;
    const auto& club = *manager->ownedClub->club_info;
    // Joins with the owned club's name and password. The last two arguments are null, so this page
    // is not told the outcome.
    manager->JoinClub(club.name, club.password, nullptr, nullptr);
}

void CreateClub::ShowInfo() { club_dialogs::PushTemplate(infoPage); }
