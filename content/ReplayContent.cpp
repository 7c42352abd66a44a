#include "content/ReplayContent.h"
#include "content/ContentObjects.h"
#include "content/GoalReplayLooks.h"
#include "content/HudLayout.h"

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
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "replay/FullReplayGUI.h"
#include "replay/ReplayGUI.h"
#include "ui/UITextureDynamic.h"
#include "session/GameSession.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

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
    panel->timerLable = Child(root, "Timer")->AddComponent<engine::UILabel>();
    panel->playerLable = Child(root, "Player")->AddComponent<engine::UILabel>();
    panel->playerImage = Child(root, "PlayerImage")->AddComponent<UITextureDynamic>();
    DressGoalReplayPanel(root, skip);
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
    DressReplayShutter(root, *clip);
    auto* animation = root->AddComponent<engine::Animation>();
    animation->clip = clip;
    animation->AddClip(clip, "Shutter_Replay");
    animation->playAutomatically = true;
    root->SetActive(true);
    return root;
}

GameObject* SpeedButton(GameObject* parent, const char* name, const char* message, GameObject* target) {
    GameObject* b = Child(parent, name);
    Child(b, "icon");
    Child(b, "highlight", false);
    auto* send = b->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = message;
    return b;
}

} // namespace

GameObject* MakeFullReplayGUI() {
    GameObject* root = GameObject::Create("FullReplayGUI");
    root->SetActive(false);
    auto* gui = root->AddComponent<FullReplayGUI>();
    GameObject* controls = Child(root, "controls");
    gui->controls = controls;
    gui->playButton = SpeedButton(controls, "Play", "Play", root);
    gui->playButton->SetActive(false);
    gui->pauseButton = SpeedButton(controls, "Pause", "Pause", root);
    gui->backward3 = SpeedButton(controls, "Backward3", "BackPlay3", root);
    gui->backward2 = SpeedButton(controls, "Backward2", "BackPlay2", root);
    gui->backward1 = SpeedButton(controls, "Backward1", "BackPlay", root);
    gui->forward1 = SpeedButton(controls, "Forward1", "ForwardPlay", root);
    gui->forward2 = SpeedButton(controls, "Forward2", "ForwardPlay2", root);
    gui->forward3 = SpeedButton(controls, "Forward3", "ForwardPlay3", root);
    GameObject* bar = Child(controls, "Slider");
    auto* slider = bar->AddComponent<engine::UISlider>();
    slider->fullSize = engine::Vector2(600.0f, 20.0f);
    slider->eventReceiver = root;
    gui->slider = slider;
    gui->goalMarker = Child(bar, "GoalMarker", false);
    gui->goalMarker->transform()->SetLocalPosition(Vector3(0.0f, 14.0f, 0.0f));
    gui->likeButton = SpeedButton(controls, "Like", "Like", root);
    root->SetActive(true);
    return root;
}

void RegisterReplayContent() {
    engine::Resources::RegisterTemplate("ReplaySession", [] { return MakeReplaySession(); });
    engine::Resources::RegisterTemplate("prefs/UI Root (2D) (Shutter_Replay)", [] { return MakeShutter(); });
}

ReplayCamera* BuildReplayCamera() {
    GameObject* holder = GameObject::Create("ReplayCamera");
    holder->transform()->SetPosition(Vector3(20.0f, 12.0f, -70.0f));
    auto* camera = holder->AddComponent<engine::Camera>();
    camera->depth = 1.0f;
    camera->cullingMask = kWorldCullingMask;
    camera->SetEnabled(false);
    return holder->AddComponent<ReplayCamera>();
}

void BuildReplayObjects() {
    GameObject::Create("MinObj_Replay")->transform()->SetPosition(Vector3(-55.0f, 3.0f, -85.0f));
    GameObject::Create("MaxObj_Replay")->transform()->SetPosition(Vector3(55.0f, 25.0f, 85.0f));
}

} // namespace content
