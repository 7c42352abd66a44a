#include "startup/CreateManager.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "startup/Manager.h"

void CreateManager::OnCreate() {
    if (Manager::Instance()) return;
    engine::GameObject* templ = engine::Resources::LoadTemplate("manager");
    if (!templ) {
        Debug::LogError("CreateManager : template manager not found");
        return;
    }
    engine::Instantiate(templ);
}
