/*
 * Caches the camera transform and material at start, then rewrites the material's alpha each frame
 * from the camera distance; during a replay the alpha is 0.
 */
#include "world/DistanceFadeOut.h"

#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "session/GameSession.h"

void DistanceFadeOut::OnStart() {
    _transform = transform();
    if (engine::GameObject* camera = engine::GameObject::Find("MainCamera")) _camTransform = camera->transform();
    if (auto* renderer = GetComponent<engine::Renderer>()) _material = renderer->material();
}

// Rises linearly between the limits: with 2 and 10, distance 6 gives 0.5. Equal limits do not
// reach the division, as one of the two tests catches every ordinary distance.
float DistanceFadeOut::AlphaAt(float d) const {
    if (d <= minDistance) return 0.0f;
    if (d > maxDistance) return 1.0f;
    return (d - minDistance) / (maxDistance - minDistance);
}

void DistanceFadeOut::OnFrame() {
    engine::Transform* camera = _camTransform.get();
    if (!camera || !_material) return;
    const GameSession* session = GameSession::Instance.get();
    const bool replay = session && session->isReplayPlaying;
    engine::Color c = _material->color();
    c.a = replay ? 0.0f : AlphaAt(engine::Vector3::Distance(camera->position(), transform()->position()));
    _material->SetColor(c);
}
