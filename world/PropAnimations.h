#pragma once
// Scripts that animate props and characters: an eye that follows the camera, a one-time
// flock of bats shown after any tutorial, a click-to-talk picker that turns two characters
// towards each other, an empty receiver of walk-step events and two leftovers.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class Material; class Transform; }

class MummyEye : public engine::Behaviour {
public:
    float speed = 1.0f;
    engine::Ref<engine::Transform> targetCamera;
    std::string TolmekCameraName = "MainCamera";
    engine::Vector3 pos;
    float deltaTime = 0.0f, oldTime = 0.0f;

    // Whether the eye's own animation plays in a scene of that name (the three garages).
    static bool AnimatesIn(const std::string& sceneName);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class HalweenBats : public engine::Behaviour {
public:
    static bool played;
    engine::Ref<engine::GameObject> bats;
    static void ResetForTests() { played = false; }

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine WaitForTutorial();
};

class ChatOnClick : public engine::Behaviour {
public:
    enum class ChattingState { Idle, StartAiming, Aiming, ShowDialogs, MeStart, MeChatting, ChatWithStart, ChatWithChatting, ChatWithEnd };
    enum class DialogSelectingMode { FirstEnabled, Random };
    float rayLength = 200.0f;
    float AimSpeed = 2.0f;
    DialogSelectingMode dialogSelecting = DialogSelectingMode::FirstEnabled;
    engine::Ref<engine::GameObject> oldPickedObject, currentPickedObject;
    ChattingState state = ChattingState::Idle;

    void UpdateShowDialog() {}

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class CharacterAnimEvent : public engine::Behaviour {
public:
    void walkSound(float stepId) {}

protected:
    void OnCreate() override;
};

class PlayDriverAnim : public engine::Behaviour {
public:
    void PlayAnimation();

protected:
    void OnStart() override;
};

class RacerBodySelection : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> body_textures;
    engine::Ref<engine::GameObject> bodyMesh;
    std::string current_body_texture;

protected:
    void OnStart() override;
};
