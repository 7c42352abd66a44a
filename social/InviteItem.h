#pragma once
// A row of the room players screen's invite list: the entry's name, level, presence, flag
// and picture, and its "Invite" control, which sends a room invitation to a player or, to a
// club, a challenge (the club becomes the room's blue team).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "social/InviteData.h"
#include "ui/BetterListItem.h"

namespace engine {
class Material;
class Texture;
class UILabel;
class UITexture;
}
class UITextureDynamic;

class InviteItem : public BetterListItem {
public:
    InviteItem();
    InviteItem(const InviteItem&) = default;

    engine::Ref<engine::UILabel> name, level, online;
    engine::Ref<engine::UITexture> avatar;
    engine::Ref<UITextureDynamic> flag;
    engine::Ref<engine::GameObject> inviteButton;
    std::shared_ptr<InviteData> member;
    int memberIndex = -1;
    static inline std::shared_ptr<engine::Material> defaultAvatar;
    // Room property changes from a row reach the room service's web hooks.
    std::uint8_t wf = 1;

    void Setup(std::shared_ptr<InviteData> entry, int index);
    void OnInvite();
    void SetFlag(const std::string& code);

protected:
    void OnCreate() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ShowPicture(const std::shared_ptr<engine::Texture>& picture);
    void LoadPicture();
    void DropUnfinishedPicture();
};
