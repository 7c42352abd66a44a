#pragma once
// The private chat's header button: the partner's picture (fetched once per contact from the
// player-information page and kept as its large picture) and online lights; a press opens the
// partner's profile popup.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class Texture;
class Texture2D;
class UIBoxCollider;
class UITexture;
}
struct IMFriendOnline;
struct IMResponeFriend;

class LoadUserProfile : public engine::Behaviour {
public:
    LoadUserProfile();
    LoadUserProfile(const LoadUserProfile& o);

    engine::Ref<engine::UITexture> avatar;
    engine::Ref<engine::GameObject> statusOff, statusON, statusAway;
    std::shared_ptr<IMResponeFriend> friendInfo;
    int imgsize = 50;
    bool onlineStatusUpdate = false;

    void Setup(std::shared_ptr<IMResponeFriend> partner);
    void UpdateOnlineStatus();
    engine::UIBoxCollider* collider();
    void OnClick();
    void OnReceiveIMFriendOnline(const IMFriendOnline& msg);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Show(std::shared_ptr<engine::Texture2D> picture);
    engine::Routine Fetch(std::shared_ptr<IMResponeFriend> partner);
    engine::Ref<engine::UIBoxCollider> _collider;
    std::shared_ptr<engine::Texture> defaultAvatar_;
    bool defaultTaken_ = false;
    engine::EventToken online_;
};
