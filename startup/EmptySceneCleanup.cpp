#include "startup/EmptySceneCleanup.h"

#include "engine/Resources.h"

void EmptySceneCleanup::OnStart() { engine::Resources::UnloadUnusedAssets(); }
