#include "content/SceneFlowContent.h"

#include <memory>
#include <string>

#include "content/DialogTemplates.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "garage/ShutterClass.h"
#include "startup/ApplicationQuitAfter.h"
#include "startup/EmptySceneCleanup.h"
#include "startup/Manager.h"
#include "ui/ProgressLoadingLevel.h"
#include "ui/ProgressLoadingMultiLevel.h"
#include "ui/Tips.h"
#include "ui/UILabelDynamic.h"

namespace content {
namespace {

constexpr int kUiLayer = 5;
constexpr float kShutterSeconds = 0.5f;

engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(kUiLayer);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

engine::Camera* UiCamera(engine::GameObject* go, float depth, bool events) {
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->depth = depth;
    camera->cullingMask = 1 << kUiLayer;
    camera->clearFlags = engine::CameraClearFlags::Depth;
    if (events) go->AddComponent<engine::UICamera>();
    return camera;
}

engine::UILabel* Label(engine::GameObject* parent, const std::string& name, const std::string& text) {
    auto* label = Child(parent, name)->AddComponent<engine::UILabel>();
    label->SetText(text);
    return label;
}

engine::GameObject* BuildManager() {
    auto* root = Child(nullptr, "manager");
    auto* source = root->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Create("menuMusic", 44100, 1, 44100);
    source->loop = true;
    root->AddComponent<Manager>();
    auto* loading = Child(root, "Loading");
    UiCamera(Child(loading, "Camera1"), 20.0f, false)->SetEnabled(false);
    Child(loading, "loadingLabel")->AddComponent<UILabelDynamic>();
    return root;
}

engine::GameObject* BuildProgressBar() {
    auto* root = Child(nullptr, "progressBarMeshed");
    root->AddComponent<ProgressLoadingLevel>();
    UiCamera(Child(root, "LoadingCamera"), 30.0f, true);
    Label(root, "LoadingText", "Loading");
    auto* tipsGo = Child(root, "Tips");
    auto* tips = tipsGo->AddComponent<Tips>();
    for (int i = 0; i < 3; ++i) tips->tips.emplace_back(Label(tipsGo, "tip" + std::to_string(i), "TIP_" + std::to_string(i + 1)));
    return root;
}

engine::GameObject* BuildProgressBarMulti() {
    auto* root = Child(nullptr, "progressBarMeshedMulti");
    root->AddComponent<ProgressLoadingMultiLevel>();
    Label(root, "LoadingText", "Loading");
    return root;
}

std::shared_ptr<engine::AnimationClip> ShutterClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName("ShutterClose");
    clip->wrapMode = engine::WrapMode::ClampForever;
    clip->SetCurve("Door", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 1.0f, kShutterSeconds, 0.0f));
    return clip;
}

engine::GameObject* BuildShutter() {
    auto* root = Child(nullptr, "UI Root (2D) (Shutter2)");
    UiCamera(Child(root, "ShutterCamera"), 40.0f, false);
    auto* shutterGo = Child(root, "Shutter");
    Child(shutterGo, "Door");
    auto* animation = shutterGo->AddComponent<engine::Animation>();
    animation->clip = ShutterClip();
    animation->wrapMode = engine::WrapMode::ClampForever;
    shutterGo->AddComponent<ShutterClass>();
    Label(root, "ShutterHint", "SHUTTER_HINT");
    return root;
}

void BuildEmptyScene() {
    engine::GameObject::Create("EmptySceneCleanup")->AddComponent<EmptySceneCleanup>();
    BuildSceneGuiManager();
}

void BuildExitScene() {
    engine::GameObject::Create("ApplicationQuitAfter")->AddComponent<ApplicationQuitAfter>();
    BuildSceneGuiManager();
}

} // namespace

void RegisterSceneFlowContent() {
    engine::Resources::RegisterTemplate("manager", &BuildManager);
    engine::Resources::RegisterTemplate("prefs/progressBarMeshed", &BuildProgressBar);
    engine::Resources::RegisterTemplate("prefs/progressBarMeshedMulti", &BuildProgressBarMulti);
    engine::Resources::RegisterTemplate("prefs/UI Root (2D) (Shutter2)", &BuildShutter);
    engine::SceneRegistry::Add("EmptyScene", &BuildEmptyScene);
    engine::SceneRegistry::Add("ExitScene", &BuildExitScene);
}

} // namespace content
