#pragma once
// The profile screen's avatar panel: the player's own large avatar (or the default picture),
// and a new one picked from the gallery, shrunk to the avatar width, confirmed in a dialog,
// shown at once and uploaded. ValidateScores records a start and uploads the journal.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/UITexture.h"
#include "engine/Vector2.h"
#include "profile/AvatarManager.h"

namespace engine {
class Material;
class Texture2D;
class UITexture;
}

class UserInfo : public engine::Behaviour {
public:
    static constexpr const char* kPickedFile = "albumImage.png";

    UserInfo();
    UserInfo(const UserInfo&) = default;

    engine::Ref<engine::UITexture> avatar;
    bool me = false;
    static std::shared_ptr<engine::Material> defaultAvatar;
    std::shared_ptr<engine::Texture2D> imageToBeUploaded;
    engine::Vector2 imageSize{256.0f, 256.0f};

    void LoadAvatar(std::shared_ptr<engine::Texture2D> picture);
    void OnUploadImage();
    void imageLoaded(const std::string& path);
    void _DoUploadOK();
    void _DoUploadCancel();
    void UploadImageCallBack(AvatarManager::CallBacks result);

protected:
    void OnCreate() override;
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(avatar); }
};

class ValidateScores : public engine::Behaviour {
protected:
    void OnStart() override;
};
