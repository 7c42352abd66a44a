#include "profile/AvatarManager.h"

#include "core/Debug.h"
#include "engine/Resources.h"
#include "engine/render/Texture2D.h"
#include "platform/GamesPlatform.h"
#include "profile/GoogleAvatar.h"

AvatarManager* AvatarManager::Instance = nullptr;

void AvatarManager::OnCreate() { Instance = this; }

void AvatarManager::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void AvatarManager::OnLogInChanged() {
    const bool signedIn = platform::GamesPlatform::IsSignedIn();
    Debug::Log(std::string("AvatarManager : OnLogInChanged ") + (signedIn ? "True" : "False"));
    ++logInChanges;
    if (!signedIn) GoogleAvatar::image = engine::Resources::Load<engine::Texture2D>("theme1/HD/Profile");
}
