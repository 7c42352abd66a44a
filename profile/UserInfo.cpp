/*
 * Shows an avatar and runs the replacement of it as a chain of steps. OnUploadImage passes the
 * picked path to imageLoaded, which scales and loads the picture, parks it in imageToBeUploaded
 * and opens the dialog. _DoUploadOK and _DoUploadCancel are registered as messages for the answer,
 * and UploadImageCallBack ends the upload. imageToBeUploaded is the state shared by these steps,
 * and null means nothing is pending.
 */
#include "profile/UserInfo.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UITexture.h"
#include "platform/GalleryPicker.h"
#include "profile/GameData.h"
#include "ui/GuiManager.h"

std::shared_ptr<engine::Material> UserInfo::defaultAvatar;

UserInfo::UserInfo() {
    RegisterMessage("OnUploadImage", &UserInfo::OnUploadImage);
    RegisterMessage("_DoUploadOK", &UserInfo::_DoUploadOK);
    RegisterMessage("_DoUploadCancel", &UserInfo::_DoUploadCancel);
}

void UserInfo::OnCreate() {
    // The default material is static, so the first panel loads it and later ones reuse it.
    if (!defaultAvatar) defaultAvatar = engine::Resources::Load<engine::Material>("theme1/HD/Profile1");
}

void UserInfo::OnStart() { LoadAvatar(me ? AvatarManager::myAvatarLarge : nullptr); }

void UserInfo::LoadAvatar(std::shared_ptr<engine::Texture2D> picture) {
    if (!avatar) return;
    if (!picture) {
        avatar->SetMaterial(defaultAvatar);
        return;
    }
    // A new material is made for the picture, which leaves the shared defaultAvatar unchanged.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetMainTexture(picture);
    avatar->SetMaterial(material);
}

void UserInfo::OnUploadImage() {
    // The gallery stand-in answers at once: the picked copy's path, or "" for none.
    imageLoaded(platform::GalleryPicker::Pick(kPickedFile));
}

void UserInfo::imageLoaded(const std::string& path) {
    if (path.empty()) {
        Debug::LogError("imagePath is null");
        return;
    }
    Debug::Log(path);
    int width = 0, height = 0;
    platform::GalleryPicker::PixelSize(path, width, height);
    Debug::Log("image size: " + std::to_string(width) + " x " + std::to_string(height));
    // A picture whose size cannot be read would divide by zero.
    if (width <= 0) return;
    // Scaling comes before Load so that the shrunk picture is the one loaded. With the default
    // imageSize, a width of 1024 gives a factor of 0.25.
    platform::GalleryPicker::Scale(path, imageSize.x / static_cast<float>(width));
    auto picture = platform::GalleryPicker::Load(path);
    if (!picture) {
        Debug::LogError("UserInfo: cannot load the picture " + path);
        return;
    }
    imageToBeUploaded = picture;
    GuiManager::ShowUploadImageMessage(gameObject(), picture);
}

void UserInfo::_DoUploadOK() {
    if (!imageToBeUploaded) return;
    LoadAvatar(imageToBeUploaded);
    // The panel may be gone by the time the upload answers, so the callback holds a Ref and tests
    // it before use.
    const engine::Ref<UserInfo> self(this);
    AvatarManager::UploadImage(imageToBeUploaded, [self](AvatarManager::CallBacks result) {
        if (self) self->UploadImageCallBack(result);
    });
}

void UserInfo::_DoUploadCancel() { imageToBeUploaded = nullptr; }

void UserInfo::UploadImageCallBack(AvatarManager::CallBacks result) {
    Debug::Log(std::string("UploadImageCallBack : ") +
               (result == AvatarManager::CallBacks::UploadSuccess ? "UploadSuccess" : "UploadFailed"));
    // Cleared on success and on failure alike, so another upload needs a new pick.
    imageToBeUploaded = nullptr;
    if (result == AvatarManager::CallBacks::UploadFailed) GuiManager::ShowServerNotRespondingTryLater(gameObject());
}

void ValidateScores::OnStart() {
    // The start is recorded first so that the upload after it can include it.
    GameData::ApplicationStarted();
    GameData::Upload();
}
