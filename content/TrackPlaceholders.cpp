#include "content/TrackPlaceholders.h"

#include <set>
#include <string>

#include "content/DialogTemplates.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "menus/TrackListData.h"

namespace content {
namespace {

class TrackOpened : public engine::Behaviour {
public:
    void OnStart() override { engine::Logger::Log(gameObject()->name() + " opened"); }
};

std::set<std::string>& Placeholders() {
    static std::set<std::string> names;
    return names;
}

} // namespace

bool IsTrackPlaceholder(const std::string& track) { return Placeholders().count(track) > 0; }

// Must run after the real levels are registered, or a placeholder would take their names.
void RegisterTrackPlaceholders() {
    auto* list = TrackListData::Instance();
    if (!list) return;
    for (const auto& track : list->tracks) {
        if (track.name.empty() || engine::SceneRegistry::Has(track.name)) continue;   // a built level wins
        // The scene builder runs later, so it captures its own copy of the name.
        const std::string name = track.name;
        Placeholders().insert(name);
        engine::SceneRegistry::Add(name, [name] {
            engine::GameObject::Create(name)->AddComponent<TrackOpened>();
            BuildSceneGuiManager();
        });
    }
}

} // namespace content
