#include "content/QuickMatchEntries.h"

#include <string>

#include "content/DialogTemplates.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "multiplayer/MultiplayerFreePlay.h"
#include "multiplayer/MultiplayerQuickPlay.h"
#include "multiplayer/MultiplayerSoccerPlay.h"

namespace content {
namespace {

class SoccerSceneOpened : public engine::Behaviour {
public:
    void OnStart() override { engine::Logger::Log(gameObject()->name() + " opened"); }
};

// A button under the entry that sends the message to it.
void Button(engine::GameObject* entry, const std::string& name, const std::string& message) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(entry->transform(), false);
    go->AddComponent<engine::UIButton>();
    auto* send = go->AddComponent<engine::UIButtonMessage>();
    send->target = entry;
    send->functionName = message;
}

template <class T>
engine::GameObject* Entry(const char* name, const char* button) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<T>();
    Button(go, button, "OnClick");
    return go;
}

} // namespace

void BuildQuickMatchEntries() {
    Entry<MultiplayerQuickPlay>("MultiplayerQuickPlay", "QuickPlayButton");
    Entry<MultiplayerFreePlay>("MultiplayerFreePlay", "FreePlayButton");
    auto* soccer = Entry<MultiplayerSoccerPlay>("MultiplayerSoccerPlay", "SoccerPlayButton");
    Button(soccer, "SoccerTracksButton", "goTracksSelection");
}

void RegisterSoccerScenePlaceholders() {
    for (const char* name : {"SoccerDrift", "SoccerDrift_Night"}) {
        if (engine::SceneRegistry::Has(name)) continue;   // a built scene wins
        const std::string scene = name;
        engine::SceneRegistry::Add(scene, [scene] {
            engine::GameObject::Create(scene)->AddComponent<SoccerSceneOpened>();
            BuildSceneGuiManager();
        });
    }
}

} // namespace content
