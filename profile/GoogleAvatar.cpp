/*
 * Hands one shared picture to a receiver by message and can load that picture from a URL; the two
 * paths meet only in the static image, so the id does not choose the picture.
 */
#include "profile/GoogleAvatar.h"

#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "engine/render/Texture2D.h"

void GoogleAvatar::Get(const std::string& id, engine::GameObject* target, const std::string& callback) {
    GetAvatarInfo(id);
    if (image && target) target->SendMessage(callback, engine::Value(image));
}

void GoogleAvatar::GetAvatarInfo(const std::string&) {
    Debug::LogError("============================== Prepare to deprecate this ===============================");
}

engine::Routine GoogleAvatar::DownloadImage(std::string url) {
    auto www = RequestManager::GetTexture(url);
    co_await www->Send();
    if (!www->error().empty()) {
        Debug::LogError("GoogleAvatar : " + www->error());
        co_return;
    }
    // Replaced only after a successful decode, so a failed download keeps the earlier picture.
    if (auto picture = DecodeDownloadedPicture(www->bytes())) image = picture;
    else Debug::LogError("GoogleAvatar : the picture did not decode");
}
