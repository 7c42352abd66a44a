/*
 * Tests at a fixed interval whether this object's collider lies on the ray from the camera to the
 * car, and fades its materials when the answer changes. OnStart gathers the references and
 * materials and starts the loop; CheckBlockView hands each result to SetblockView, which replaces
 * the running fade with one toward the other alpha.
 */
#include "race_view/cameras/FadableOnBlockView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"

namespace {
// Camera and car closer than this have no direction between them: nothing blocks.
constexpr float kSameSpot = 0.00001f;
constexpr float kTestEvery = 0.1f;
}

void FadableOnBlockView::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(_camera);
    map.Remap(_collider);
    map.Remap(_renderer);
    map.Remap(_playerCar);
}

void FadableOnBlockView::OnStart() {
    // The driving scenes tag no main camera: the chase camera's drawing camera stands for it.
    if (engine::Camera* main = engine::Camera::main()) _camera = main->transform();
    else if (SoccerCamera* chase = SoccerCamera::Instance.get(); chase && chase->cam) _camera = chase->cam->transform();
    _collider = GetComponent<engine::Collider>();
    _renderer = GetComponent<engine::Renderer>();
    // Without a renderer there is nothing to fade, so the test loop is not started.
    if (!_renderer) {
        SetEnabled(false);
        return;
    }
    _materials.clear();
    // Fade reads and writes "_Color", so materials lacking it are left out.
    for (const auto& m : _renderer->materials())
        if (m && m->HasProperty("_Color")) _materials.push_back(m);
    StartRoutine(_CheckBlockViewLoop());
}

void FadableOnBlockView::CheckBlockView() {
    // Looked up on each test until a car is found, since there may be none yet when this object
    // starts.
    if (!_playerCar) {
        GameSession* session = GameSession::Instance.get();
        if (engine::GameObject* car = session ? session->PlayerCar() : nullptr) _playerCar = car->transform();
    }
    // A missing piece counts as a clear view, so an object already faded comes back up.
    if (!_playerCar || !_camera || !_collider) {
        SetblockView(false);
        return;
    }
    const engine::Vector3 from = _camera->position();
    const engine::Vector3 toCar = _playerCar->position() - from;
    if (toCar.magnitude() < kSameSpot) {
        SetblockView(false);
        return;
    }
    _ray = engine::Ray(from, toCar);
    // Only this object's own collider is tested; others along the ray do not affect the answer.
    SetblockView(_collider->Raycast(_ray.origin, _ray.direction, _hit, viewDistance));
}

engine::Routine FadableOnBlockView::_CheckBlockViewLoop() {
    for (;;) {
        CheckBlockView();
        co_await engine::WaitForSeconds(kTestEvery);
    }
}

void FadableOnBlockView::SetblockView(bool value) {
    // Most tests repeat the last answer; without this exit each one would restart the fade.
    if (value == _blockView) return;
    // Two fades running together would pull the same alpha toward different goals.
    if (_fadeOp) StopRoutine(_fadeOp);
    _fadeOp = StartRoutine(value ? _FadeOut() : _FadeIn());
    _blockView = value;
}

engine::Routine FadableOnBlockView::_FadeOut() { return Fade(minFadeAlpha); }

engine::Routine FadableOnBlockView::_FadeIn() { return Fade(1.0f); }

engine::Routine FadableOnBlockView::Fade(float goal) {
    const std::size_t count = _materials.size();
    // Running time in seconds: a fadeSpeed of 10 gives 0.1 + 1 = 1.1.
    float left = 1.0f / fadeSpeed + 1.0f;
    while (left > 0.0f) {
        const float dt = engine::Time::deltaTime();
        // Share of the remaining gap closed this frame: 0.02 s at speed 10 gives 0.2, so alpha 1
        // heading for 0.2 becomes 0.84. The upper limit of 1 keeps a long frame from overshooting
        // the goal.
        const float k = std::clamp(dt * fadeSpeed, 0.0f, 1.0f);
        for (std::size_t i = 0; i < count && i < _materials.size(); ++i) {
            engine::Color c = _materials[i]->GetColor("_Color");
            c.a += (goal - c.a) * k;
            _materials[i]->SetColor("_Color", c);
        }
        left -= dt;
        co_await engine::NextFrame();
    }
    _fadeOp = {};
}
