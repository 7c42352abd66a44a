#pragma once
// Scales a car's extra visuals by the viewing camera's distance: decal projectors switched
// off far away and shortened as the camera recedes, tyre smoke faded, the name label faded
// and hidden, the team badge sized to keep its size on screen.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class CarVisuals;
class UITextureDynamic;
namespace engine { class Camera; class Projector; class UILabel; }

class CarLOD : public engine::Behaviour {
public:
    static constexpr const char* kDirtProjector = "Projector_Dirt";

    engine::Ref<CarVisuals> visual;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<engine::Ref<engine::Projector>> projectors;
    float projectorDisableDistance = 0.0f;
    engine::Vector2 projectorFarClipRange = engine::Vector2(0.0f, 6.0f);
    engine::Vector2 smokeRange = engine::Vector2(15.0f, 50.0f);
    engine::Vector2 playerNameRange = engine::Vector2(15.0f, 100.0f);
    engine::Vector2 playerTeamRange = engine::Vector2(1.0f, 10.0f);
    engine::Ref<engine::UILabel> playerName;
    engine::Ref<UITextureDynamic> playerTeam;
    engine::Ref<engine::Projector> dirtProjector;

    // The camera whose distance counts this frame: the replay camera while it is enabled,
    // else the chase camera; null when there is none.
    engine::Camera* ViewingCamera() const;
    // Applies the rules for a camera at distance d.
    void Apply(float d);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
