/*
 * Dresses a flag in the picture of the country that NumbersPlatesPrefabs reports and makes it wave
 * harder the faster the object moves. FixFlag sets the material at creation, OnStart finds the two
 * clips and the starting position, and OnFrame turns the distance covered into the wave clip's
 * weight and speed.
 */
#include "garage/FlagAnimation.h"

#include <memory>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "menus/TexturesReplacerListData.h"

void FlagAnimation::OnCreate() { FixFlag(); }

void FlagAnimation::FixFlag() {
    country = NumbersPlatesPrefabs::FlagCountry();
    const std::string picture = TexturesReplacerListData::GetAlternativeTextureName("theme1/HD/flags/flag_" + country);
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Mobile/Diffuse"));
    material->SetColor(engine::Color(0.6f, 0.6f, 0.6f, 1.0f));
    material->SetMainTexture(engine::Resources::Load<engine::Texture2D>(picture));
    // A skinned mesh among the children comes first, then a renderer on the object itself; with
    // neither, the material is dropped.
    engine::Renderer* renderer = GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!renderer) renderer = GetComponent<engine::Renderer>();
    if (renderer) renderer->SetSharedMaterial(material);
}

void FlagAnimation::OnStart() {
    animation_ = GetComponent<engine::Animation>();
    flagAnimation_idle = animation_ ? animation_->GetState("idle") : nullptr;
    flagAnimation_wave = animation_ ? animation_->GetState("wave2") : nullptr;
    if (!flagAnimation_idle || !flagAnimation_wave) {
        Debug::LogError("flag animation not found", this);
        SetEnabled(false);
        return;
    }
    // Both clips are started here, so OnFrame only has to shift their weights and speeds.
    animation_->Blend("idle");
    animation_->Blend("wave2");
    // Gives the first OnFrame a real position to measure from; otherwise the flag would start with
    // a false burst of speed.
    oldPos = transform()->position();
}

// A speed of 5 gives 0.5, at which wave and idle weigh the same.
float FlagAnimation::WaveWeight(float speed) { return engine::Mathf::Clamp(speed / 10.0f, 0.0f, 100.0f); }

void FlagAnimation::OnFrame() {
    const float dt = engine::Time::deltaTime();
    // Keeps a zero or tiny frame time out of the division below.
    if (dt < 0.01f) return;
    // The states live in the animation; look them up again should it have rebuilt them.
    if (!animation_) return;
    flagAnimation_idle = animation_->GetState("idle");
    flagAnimation_wave = animation_->GetState("wave2");
    if (!flagAnimation_idle || !flagAnimation_wave) return;
    const engine::Vector3 now = transform()->position();
    const float v = WaveWeight(engine::Vector3::Distance(now, oldPos) / dt);
    flagAnimation_wave->weight = v;
    flagAnimation_wave->speed = v;
    flagAnimation_idle->weight = 1.0f - v;
    flagAnimation_idle->speed = 1.0f;
    oldPos = now;
}
