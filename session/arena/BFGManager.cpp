#include "session/arena/BFGManager.h"

#include "engine/GameObject.h"

engine::Ref<BFGManager> BFGManager::Instance;

void BFGManager::HideGUI() {
    if (gui) gui->SetActive(false);
}
