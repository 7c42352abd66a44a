#pragma once
// The create page: the form that founds a club (name, title, description, public tick), or,
// for a player who owns a club, its name and PIN with a rejoin button.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Texture2D;
class UICheckbox;
class UIInput;
class UILabel;
class UITexture;
}

class CreateClub : public engine::Behaviour {
public:
    CreateClub();
    CreateClub(const CreateClub&) = default;

    static CreateClub* instance();

    engine::Ref<engine::UIInput> nameInput, titleInput, descInput;
    engine::Ref<engine::UICheckbox> isPublic;
    engine::Ref<engine::UITexture> avatarImage;
    engine::Ref<engine::GameObject> createClubPage, alreadyRegisteredPage;
    // The club information page's template.
    std::string infoPage = "ClubInfoPage";

    void OnSubmit();
    void OnCreateClub(const std::string& error);
    void OnCreateClubOK();
    void OnRejoin();
    void ShowInfo();
    void loadAvatar(std::shared_ptr<engine::Texture2D> picture);
    void ShowAlreadyRegisteredPage();
    void Refresh() {}

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    static engine::Ref<CreateClub> instance_;
};
