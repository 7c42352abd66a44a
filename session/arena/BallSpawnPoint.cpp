#include "session/arena/BallSpawnPoint.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

void BallSpawnPoint::Spawn() {
    if (created) {
        Debug::Log(templateName + " Already created.");
        return;
    }
    const engine::GameObject* original = engine::Resources::LoadTemplate(templateName);
    if (!original) {
        Debug::LogError("BallSpawnPoint : no template " + templateName);
        return;
    }
    created = engine::Instantiate(original, transform()->position(), transform()->rotation());
    if (destroyAfter != -1) engine::Destroy(created.get(), static_cast<float>(destroyAfter));
}
