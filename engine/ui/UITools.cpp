/*
 * Plays interface sounds, creates child objects and fits collider boxes to widgets. The sound and
 * collider helpers look for an existing component first and add one only when it is absent, so
 * repeated calls reuse it.
 */
#include "engine/ui/UITools.h"

#include "engine/Matrix4x4.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIMath.h"

namespace engine {

float UITools::soundVolume = 1.0f;

AudioSource* UITools::PlaySound(std::shared_ptr<AudioClip> clip, float volume, float pitch) {
    volume *= soundVolume;
    // Near-silent counts as silent: 0.05 at a soundVolume of 0.1 is 0.005 and returns null.
    // Checked first, so a muted sound creates no listener or source.
    if (!clip || volume <= 0.01f) return nullptr;
    AudioListener* listener = AudioListener::Current();
    GameObject* host = nullptr;
    if (listener) {
        host = listener->gameObject();
    } else if (Camera* cam = Camera::main()) {
        host = cam->gameObject();
        host->AddComponent<AudioListener>();
    } else {
        host = GameObject::Create("Sound listener");
        host->AddComponent<AudioListener>();
    }
    auto* src = host->GetComponent<AudioSource>();
    if (!src) {
        src = host->AddComponent<AudioSource>();
        src->playOnAwake = false;
    }
    // The source is shared by all sounds on this host, so each call overwrites its pitch.
    src->pitch = pitch;
    src->PlayOneShot(std::move(clip), volume);
    return src;
}

// Without a parent the object is created on its own, and its transform and layer are left as they
// are.
GameObject* UITools::AddChild(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    if (parent) {
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(Vector3::zero());
        go->transform()->SetLocalRotation(Quaternion::identity());
        go->transform()->SetLocalScale(Vector3::one());
        go->SetLayer(parent->layer());
    }
    return go;
}

UIBoxCollider* UITools::AddWidgetCollider(GameObject* go) {
    if (!go) return nullptr;
    auto* box = go->GetComponent<UIBoxCollider>();
    if (!box) box = go->AddComponent<UIBoxCollider>();
    UpdateWidgetCollider(go);
    return box;
}

// Does nothing without a box. The bounds are measured in go's own space, matching the box's
// center, and must be fitted again when the widgets change. Depth is zero, as widgets are flat.
void UITools::UpdateWidgetCollider(GameObject* go) {
    auto* box = go ? go->GetComponent<UIBoxCollider>() : nullptr;
    if (!box) return;
    Bounds b = UIMath::CalculateRelativeWidgetBounds(go->transform(), go->transform());
    box->center = b.center;
    box->size = Vector3(b.size().x, b.size().y, 0.0f);
}

} // namespace engine
