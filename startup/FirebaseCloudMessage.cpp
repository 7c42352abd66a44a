#include "startup/FirebaseCloudMessage.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "platform/PushService.h"
#include "profile/InAppRecieptManager.h"

void FirebaseCloudMessage::OnBeforeSceneLoadRuntimeMethod() {
    auto* go = engine::GameObject::Create(kObjectName);
    go->AddComponent<FirebaseCloudMessage>();
    engine::DontDestroyOnLoad(go);
}

void FirebaseCloudMessage::OnStart() {
    token_ = platform::PushService::TokenReceived.Subscribe([this](const std::string& token) { OnTokenReceived(token); });
    platform::PushService::CheckAndFixDependencies([](int status) {
        if (status == 0) engine::Logger::Log("Firebase : the push service is ready");
        else engine::Logger::LogError("Could not resolve all Firebase dependencies: " + std::to_string(status));
    });
}

void FirebaseCloudMessage::OnDestroyed() { token_.Reset(); }

void FirebaseCloudMessage::OnTokenReceived(const std::string& token) {
    engine::Logger::Log("Firebase : received a registration token");
    InAppRecieptManager::SetPushToken(token);
    platform::PushService::Subscribe(kTopic);
}
