#include "startup/CommandsRoot.h"

#include "engine/GameObject.h"

CommandsRoot* CommandsRoot::FindOrCreate() {
    if (auto* root = engine::FindObjectOfType<CommandsRoot>()) return root;
    auto* root = engine::GameObject::Create("commandsRoot")->AddComponent<CommandsRoot>();
    // Kept at once too, so copies made just before a scene change survive it.
    engine::DontDestroyOnLoad(root->gameObject());
    return root;
}

void CommandsRoot::OnStart() { engine::DontDestroyOnLoad(gameObject()); }
