#include "session/modes/InitializeSystem.h"

#include "core/Debug.h"

namespace {
void Unused() { Debug::LogError("================================== Is this ever used ???????????????????????????"); }
void UnusedPath() { Debug::LogError("===================== Is this used ????????????? "); }
} // namespace

void InitializeSystem::OnStart() { Unused(); }
void InitializeSystem::StartPathMode() { Unused(); }
void InitializeSystem::InitCar() { Unused(); }
void InitializeSystem::InitCameraFlyBy() { Unused(); }
void InitializeSystem::showFinalScore(float, bool, bool) { Unused(); }
void InitializeSystem::showCurrentScore(float, bool) { Unused(); }
void InitializeSystem::setCamToPlayer(engine::GameObject*) { Unused(); }
void InitializeSystem::setCamToPath(float) { Unused(); }
void InitializeSystem::resetCarToMarker() { Unused(); }
void InitializeSystem::unlockPath(const std::string&) { UnusedPath(); }
void InitializeSystem::enableNextPath() { UnusedPath(); }

engine::GameObject* InitializeSystem::getChildInParent(engine::GameObject*, const std::string&) {
    Unused();
    return nullptr;
}
