#include "content/GaragePlaceholder.h"

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace content {
namespace {

class GarageOpened : public engine::Behaviour {
public:
    void OnStart() override { engine::Logger::Log("MainmenuGarage opened"); }
};

} // namespace

void RegisterGaragePlaceholder() {
    if (engine::SceneRegistry::Has("MainmenuGarage")) return;   // the real garage wins
    engine::SceneRegistry::Add("MainmenuGarage", [] { engine::GameObject::Create("MainmenuGarage")->AddComponent<GarageOpened>(); });
}

} // namespace content
