#pragma once
// Registers the device with the push-messaging service, hands the token to the store client
// and subscribes it to "general". Its object "FirebaseCM" is made before the first scene.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"

class FirebaseCloudMessage : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "FirebaseCM";
    static constexpr const char* kTopic = "general";

    // The engine's before-first-scene hook: creates "FirebaseCM", kept across loads.
    static void OnBeforeSceneLoadRuntimeMethod();
    void OnTokenReceived(const std::string& token);

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::EventToken token_;
};
