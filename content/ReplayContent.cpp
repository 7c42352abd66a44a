#include "content/ReplayContent.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "race_view/cameras/ReplayCamera.h"
#include "race_view/cameras/ReplayShutterAnimationEvent.h"
#include "replay/ReplayGUI.h"
#include "session/GameSession.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* Child(GameObject* parent, const char* name, bool active = true) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->SetActive(active);
    return g;
}

GameObject* MakeReplaySession() {
    GameObject* root = GameObject::Create("ReplaySession");
    root->SetActive(false);
    root->AddComponent<GameSession>()->IsReplay = true;
    auto* panel = root->AddComponent<ReplayGUI>();
    GameObject* skip = Child(root, "SkipButton", false);
    auto* send = skip->AddComponent<engine::UIButtonMessage>();
    send->target = root;
    send->functionName = "onSkipReplayClicked";
    panel->skipButton = skip;
    root->SetActive(true);
    return root;
}

GameObject* MakeShutter() {
    GameObject* root = GameObject::Create("UI Root (2D) (Shutter_Replay)");
    root->SetActive(false);
    auto* shutter = root->AddComponent<ReplayShutterAnimationEvent>();
    shutter->sad = Child(root, "sad", false);
    shutter->happy = Child(root, "happy", false);
    shutter->redHappy = Child(root, "redHappy", false);
    shutter->redSad = Child(root, "redSad", false);
    shutter->blueHappy = Child(root, "blueHappy", false);
    shutter->blueSad = Child(root, "blueSad", false);
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->AddEvent({kShutterCloseAt, "disableMainCamera", {}});
    clip->AddEvent({kShutterReplayAt, "enableReplayCamera", {}});
    clip->AddEvent({kShutterEndAt, "OnShutterAnimationEvent", {}});
    auto* animation = root->AddComponent<engine::Animation>();
    animation->clip = clip;
    animation->AddClip(clip, "Shutter_Replay");
    animation->playAutomatically = true;
    root->SetActive(true);
    return root;
}

} // namespace

void RegisterReplayContent() {
    engine::Resources::RegisterTemplate("ReplaySession", [] { return MakeReplaySession(); });
    engine::Resources::RegisterTemplate("prefs/UI Root (2D) (Shutter_Replay)", [] { return MakeShutter(); });
}

ReplayCamera* BuildReplayCamera() {
    GameObject* holder = GameObject::Create("ReplayCamera");
    holder->transform()->SetPosition(Vector3(20.0f, 12.0f, -70.0f));
    auto* camera = holder->AddComponent<engine::Camera>();
    camera->depth = 1.0f;
    camera->SetEnabled(false);
    return holder->AddComponent<ReplayCamera>();
}

void BuildReplayObjects() {
    GameObject::Create("MinObj_Replay")->transform()->SetPosition(Vector3(-55.0f, 3.0f, -85.0f));
    GameObject::Create("MaxObj_Replay")->transform()->SetPosition(Vector3(55.0f, 25.0f, 85.0f));
}

} // namespace content
