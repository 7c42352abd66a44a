#include "multiplayer/ProModeButton.h"

#include "core/Debug.h"
#include "engine/GameObject.h"

void ProModeButton::OnCreate() {
    instance = this;
    Debug::LogError("Is this used");
    engine::Destroy(gameObject());
}
