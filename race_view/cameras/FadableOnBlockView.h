#pragma once
// On a level object: fades its materials down while it stands between the camera and the
// player's car, and back up once the view is clear.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ray.h"
#include "engine/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace engine { class Collider; class Material; class Renderer; class Transform; }

class FadableOnBlockView : public engine::Behaviour {
public:
    float viewDistance = 200.0f;
    float minFadeAlpha = 0.2f;
    float fadeSpeed = 10.0f;
    engine::Ref<engine::Transform> _camera;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Renderer> _renderer;
    std::vector<std::shared_ptr<engine::Material>> _materials;
    engine::Ray _ray;
    engine::RaycastHit _hit;
    engine::Ref<engine::Transform> _playerCar;

    bool blockView() const { return _blockView; }
    void SetblockView(bool value);
    bool fading() const { return _fadeOp.IsRunning(); }

    // One blocking test (the routine runs it every 0.1 s of game time).
    void CheckBlockView();
    engine::Routine _FadeOut();
    engine::Routine _FadeIn();
    engine::Routine _CheckBlockViewLoop();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Fade(float goal);
    bool _blockView = false;
    engine::RoutineHandle _fadeOp;
};
