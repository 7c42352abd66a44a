#pragma once
// Helpers of the toolkit: sounds, children, widget boxes.
#include <memory>

#include "engine/GameObject.h"

namespace engine {

class AudioClip;
class AudioSource;
class UIBoxCollider;

class UITools {
public:
    // The volume of every interface sound.
    static float soundVolume;
    // Plays a clip once through the listener's object (made on the main camera, else a new
    // object, when there is no listener); null when there is no clip or the volume is 0.
    static AudioSource* PlaySound(std::shared_ptr<AudioClip> clip, float volume = 1.0f, float pitch = 1.0f);

    // A child on the parent's layer, at the parent's origin.
    static GameObject* AddChild(GameObject* parent, const std::string& name = "New Game Object");
    template <class T>
    static T* AddWidget(GameObject* parent, int depth = 0) {
        GameObject* go = AddChild(parent, "Widget");
        T* w = go->AddComponent<T>();
        w->SetDepth(depth);
        return w;
    }
    // A UI box fitted around the widgets on (and under) go.
    static UIBoxCollider* AddWidgetCollider(GameObject* go);
    static void UpdateWidgetCollider(GameObject* go);
    static void SetActive(GameObject* go, bool state) { if (go) go->SetActive(state); }
    static bool GetActive(const GameObject* go) { return go && go->activeInHierarchy(); }
    template <class T>
    static T* FindInParents(GameObject* go) { return go ? go->GetComponentInParent<T>() : nullptr; }
};

} // namespace engine
