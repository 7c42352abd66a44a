/*
 * Keeps a crowd object alive through scene loads and restyles it for the scene in use. OnStart
 * collects the renderers and dresses the crowd for the scene already active; later scenes reach
 * Dress by name through the sceneLoaded subscription, held from activation to deactivation. Dress
 * looks up the level's entry and applies it to the sub-objects, transform, renderers and sound.
 */
#include "session/arena/SoccerRobotCrowd.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"

engine::Ref<SoccerRobotCrowd> SoccerRobotCrowd::instance;

SoccerRobotCrowd::SoccerRobotCrowd() { RegisterMessage("Play", &SoccerRobotCrowd::Play); }

void SoccerRobotCrowd::OnCreate() {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void SoccerRobotCrowd::OnStart() {
    // The list is rebuilt before Dress runs, because Dress puts the level's material on these
    // renderers.
    renderers.clear();
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) renderers.emplace_back(r);
    Dress(engine::SceneManager::GetActiveScene().name());
}

void SoccerRobotCrowd::OnActivated() {
    engine::Ref<SoccerRobotCrowd> self(this);
    loaded_ = engine::SceneManager::sceneLoaded.Subscribe([self](engine::Scene scene, engine::LoadSceneMode mode) {
        if (SoccerRobotCrowd* crowd = self.get()) crowd->OnSceneLoaded(scene, mode);
    });
}

void SoccerRobotCrowd::OnDeactivated() { loaded_.Reset(); }

void SoccerRobotCrowd::OnDestroyed() {
    loaded_.Reset();
    // If a newer crowd has taken over the pointer, destroying this one must not clear it.
    if (instance.get() == this) instance = nullptr;
}

void SoccerRobotCrowd::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) { Dress(scene.name()); }

void SoccerRobotCrowd::Dress(const std::string& level) {
    const LevelInfo* info = nullptr;
    for (const LevelInfo& entry : materials) {
        if (entry.level == level) {
            info = &entry;
            break;
        }
    }
    if (!info) return;
    if (info->hidden) {
        for (auto& sub : subObjects)
            if (sub) sub->gameObject()->SetActive(false);
        if (sound) sound->Stop();
        return;
    }
    // Brings the sub-objects back after a level that hid them.
    for (auto& sub : subObjects)
        if (sub) sub->gameObject()->SetActive(true);
    engine::Transform* t = transform();
    t->SetPosition(info->position);
    t->SetRotation(engine::Quaternion::Euler(info->rotation.x, info->rotation.y, info->rotation.z));
    t->SetLocalScale(info->scale);
    // An entry without a material leaves the renderers with the one they had.
    if (info->material)
        for (auto& r : renderers)
            if (r) r->SetSharedMaterial(info->material);
    if (info->playSound) {
        Play();
        // Invoke finds Play by the name registered in the constructor, so the two strings must
        // match. The sound starts at once and is played again one second later.
        Invoke("Play", 1.0f);
    } else if (sound) {
        sound->Stop();
    }
}

void SoccerRobotCrowd::Play() {
    if (sound) sound->Play();
}

void SoccerRobotCrowd::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& r : renderers) map.Remap(r);
    for (auto& s : subObjects) map.Remap(s);
    map.Remap(sound);
}
