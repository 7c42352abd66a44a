/*
 * Checks the platform once, at start, and leaves the list untouched on iPhone; empty references
 * are skipped.
 */
#include "garage/EnableForIOSOnly.h"

#include "engine/Application.h"
#include "engine/GameObject.h"

void EnableForIOSOnly::OnStart() {
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) return;
    for (auto& obj : list)
        if (obj) obj->SetActive(false);
}
