#pragma once
// The stadium crowd: one object kept across scene loads and dressed for each level by the
// first `LevelInfo` naming it (hidden, or shown at the entry's pose with its material and
// sound). A scene without an entry leaves the crowd as the last one did.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Vector3.h"

namespace engine {
class AudioSource;
class Material;
class Renderer;
class Transform;
} // namespace engine

class SoccerRobotCrowd : public engine::Behaviour {
public:
    struct LevelInfo {
        std::string level;
        bool hidden = false;
        std::shared_ptr<engine::Material> material;
        engine::Vector3 position;
        engine::Vector3 rotation;   // Euler angles
        engine::Vector3 scale = engine::Vector3(1.0f, 1.0f, 1.0f);
        bool playSound = true;
    };

    SoccerRobotCrowd();
    static engine::Ref<SoccerRobotCrowd> instance;

    std::vector<LevelInfo> materials;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    engine::Ref<engine::AudioSource> sound;
    std::vector<engine::Ref<engine::Transform>> subObjects;

    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void Play();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Dress(const std::string& level);
    engine::EventToken loaded_;
};
