#pragma once
// The chat message view. So far its instance and the parts the race HUD switches.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

class ChatView : public engine::Behaviour {
public:
    static engine::Ref<ChatView> instance;   // none while no chat view exists

    engine::Ref<engine::Collider> bigChatCollider;
    engine::Ref<engine::GameObject> GlobalChatLabel;
    engine::Ref<engine::GameObject> GameChatLabel;
    engine::Ref<engine::GameObject> chatCamera;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
