#include "social/ChatView.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

engine::Ref<ChatView> ChatView::instance;

void ChatView::OnCreate() { instance = this; }

void ChatView::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void ChatView::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(bigChatCollider);
    map.Remap(GlobalChatLabel);
    map.Remap(GameChatLabel);
    map.Remap(chatCamera);
}
