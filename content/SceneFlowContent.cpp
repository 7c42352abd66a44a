/*
 * Registers builder functions by name for the menu manager, two loading screens and the shutter,
 * and for two small scenes. Each screen is put together in code: a scaled root, a camera that
 * draws just the UI layer, then pictures and texts. The camera depths set the order: 20 for the
 * manager's loading camera, 25 for the shutter, 30 for the loading screens. While a level loads,
 * small behaviours on the loading roots read the loader component beside them in each late frame
 * and update the bar or the text.
 */
#include "content/SceneFlowContent.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/DialogTemplates.h"
#include "content/ProfileTipsContent.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/AsyncOperation.h"
#include "engine/Behaviour.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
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

namespace theme = content::theme;

// The cameras' culling and event masks are built from this layer, so an object left on another
// layer would be neither drawn nor clickable here.
constexpr int kUiLayer = 5;
constexpr float kShutterSeconds = 0.5f;
// The bar's background and LoadingBarFill use the same two values, so a full bar covers its
// background exactly.
constexpr float kBarWidth = 640.0f, kBarHeight = 26.0f;
// The loading screen shows above the closed shutter.
constexpr int kLoadingDepth = 110, kShutterDepth = 90;

// Scales a root for the 720-high layout its camera (orthographic size 1) shows.
void ScaleForLayout(engine::GameObject* root) {
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    uiRoot->manualHeight = theme::kLayoutHeight;
    root->AddComponent<engine::UIPanel>();
}

// The fill of the loading bar follows the scene load.
class LoadingBarFill : public engine::Behaviour {
public:
    // Set by BuildProgressBar; while it is empty the frame update does nothing.
    engine::Ref<engine::UISprite> fill;
    // Passes the reference through the map, so that a copied object tree can point at its own
    // fill.
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(fill); }

protected:
    void OnLateFrame() override {
        // The loader must be on this same object, which is why BuildProgressBar adds both to its
        // root.
        auto* loader = GetComponent<ProgressLoadingLevel>();
        if (!fill || !loader) return;
        // Before the load has an operation the progress counts as 0, and the bar shows its
        // starting width.
        const float progress = loader->asyncOperation ? loader->asyncOperation->progress() : 0.0f;
        // Maps 0 to 1 onto 0.08 to 1, so a strip is visible from the start. At progress 0.5 this
        // gives 0.54, a width of 345.6.
        const float shown = 0.08f + 0.92f * std::clamp(progress, 0.0f, 1.0f);
        const float width = kBarWidth * shown;
        // The sprite is placed by its centre, so the centre moves with half the width to hold the
        // left end at -320. At width 345.6 x is -147.2; at the full 640 it is 0.
        fill->transform()->SetLocalPosition({-kBarWidth * 0.5f + width * 0.5f, -40.0f, 0.0f});
        fill->transform()->SetLocalScale({width, kBarHeight, 1.0f});
    }
};

// A null parent gives a root object. The parent is set without keeping the world position, so the
// child starts at the parent's origin and takes on its scale.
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
    // Clears depth but not colour, so the picture drawn by cameras of lower depth stays behind
    // this one.
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->orthographicSize = 1.0f;
    // The widgets lie in the camera's own plane, so the near plane has to be behind it for them to
    // show.
    camera->nearClipPlane = -10.0f;
    camera->farClipPlane = 10.0f;
    // Without this component a screen is drawn but takes no touches, as with the shutter and the
    // online loading screen.
    if (events) go->AddComponent<engine::UICamera>()->eventReceiverMask = 1 << kUiLayer;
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
    // One channel of 44100 samples at 44100 Hz makes a one-second clip; no samples are filled in
    // here.
    source->clip = engine::AudioClip::Create("menuMusic", 44100, 1, 44100);
    source->loop = true;
    root->AddComponent<Manager>();
    auto* loading = Child(root, "Loading");
    // The camera starts switched off, so it draws nothing until something enables it.
    UiCamera(Child(loading, "Camera1"), 20.0f, false)->SetEnabled(false);
    Child(loading, "loadingLabel")->AddComponent<UILabelDynamic>();
    return root;
}

engine::GameObject* BuildProgressBar() {
    auto* root = Child(nullptr, "progressBarMeshed");
    root->AddComponent<ProgressLoadingLevel>();
    ScaleForLayout(root);
    UiCamera(Child(root, "LoadingCamera"), 30.0f, true);
    const float w = static_cast<float>(theme::kLayoutWidth), h = static_cast<float>(theme::kLayoutHeight);
    // Covers the whole layout and so hides the shutter; the widgets that follow take higher depths
    // to stay on top.
    theme::Picture(root, "Background", theme::Sprites::kWhite, {}, {w, h}, theme::Colours::kBackground, kLoadingDepth);
    theme::Icon(root, "Icon", theme::Glyphs::kRoad, {0.0f, 150.0f}, theme::TextSize::kHuge + 32, theme::Colours::kAccent, kLoadingDepth + 2);
    auto* loading = Label(root, "LoadingText", "Loading");
    loading->transform()->SetLocalPosition({0.0f, 30.0f, 0.0f});
    // The scale acts as the text size, so it has to agree with the size given to ThemeText below.
    loading->transform()->SetLocalScale({static_cast<float>(theme::TextSize::kTitle), static_cast<float>(theme::TextSize::kTitle), 1.0f});
    loading->SetColor(theme::Colours::kText);
    loading->SetDepth(kLoadingDepth + 2);
    auto* loadingText = loading->gameObject()->AddComponent<ThemeText>();
    // Size and label are set before the key, so they are in place when SetKey runs.
    loadingText->size = theme::TextSize::kTitle;
    loadingText->label = loading;
    loadingText->SetKey("Loading");
    theme::Picture(root, "Bar", theme::Sprites::kBar, {0.0f, -40.0f}, {kBarWidth, kBarHeight}, theme::Colours::kPanelLight, kLoadingDepth + 1);
    auto* fill = theme::Picture(root, "BarFill", theme::Sprites::kBarFill, {0.0f, -40.0f}, {kBarWidth, kBarHeight}, theme::Colours::kAccent, kLoadingDepth + 2);
    root->AddComponent<LoadingBarFill>()->fill = fill;
    auto* tipsGo = Child(root, "Tips");
    tipsGo->transform()->SetLocalPosition({0.0f, -150.0f, 0.0f});
    auto* tips = tipsGo->AddComponent<Tips>();
    // Makes tip0 to tip2 with the keys TIP_1 to TIP_3. They share one spot and would overlap if
    // shown together, so all are handed to Tips.
    for (int i = 0; i < 3; ++i) {
        const std::string key = "TIP_" + std::to_string(i + 1);
        ThemeText* tip = theme::Text(tipsGo, "tip" + std::to_string(i), key, {}, theme::TextSize::kBody, theme::Colours::kTextDim, kLoadingDepth + 2);
        tips->tips.emplace_back(tip->label.get());
        if (i == 0) AddPlatformTip(root, tip);
    }
    return root;
}

// The online loader's line: "Connecting" while it waits for a room, "Loading" once it has a level.
class OnlineLoadingText : public engine::Behaviour {
public:
    engine::Ref<ThemeText> text;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(text); }

protected:
    void OnLateFrame() override {
        auto* loader = GetComponent<ProgressLoadingMultiLevel>();
        if (!text || !loader) return;
        // No level name and the in-between scene both count as waiting. The string must stay equal
        // to the scene name registered at the end.
        const bool waiting = !loader->levelToLoad || *loader->levelToLoad == "EmptyScene";
        const char* key = waiting ? "Connecting" : "Loading";
        // Sets the key just when it changes, not in every frame.
        if (text->key != key) text->SetKey(key);
    }
};

// Over the closed shutter: a card with the online glyph and what the loader is doing.
engine::GameObject* BuildProgressBarMulti() {
    auto* root = Child(nullptr, "progressBarMeshedMulti");
    root->AddComponent<ProgressLoadingMultiLevel>();
    ScaleForLayout(root);
    UiCamera(Child(root, "LoadingCamera"), 30.0f, false);
    // There is no full-screen background here, so the closed shutter stays visible around the
    // card.
    theme::Panel(root, "Card", {}, {460.0f, 170.0f}, kLoadingDepth);
    theme::Icon(root, "Icon", theme::Glyphs::kGlobe, {0.0f, 30.0f}, theme::TextSize::kHuge, theme::Colours::kAccent,
                kLoadingDepth + 2);
    ThemeText* text = theme::Text(root, "LoadingText", "Connecting", {0.0f, -45.0f}, theme::TextSize::kTitle,
                                  theme::Colours::kText, kLoadingDepth + 2);
    root->AddComponent<OnlineLoadingText>()->text = text;
    return root;
}

std::shared_ptr<engine::AnimationClip> ShutterClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName("ShutterClose");
    clip->wrapMode = engine::WrapMode::ClampForever;
    // The path is the child's name under the animated object, so renaming the door breaks the
    // clip. The door slides from 1 to 0: at 0.25 s it is at 0.5, or 360 layout units up, and
    // ClampForever then holds it at 0.
    clip->SetCurve("Door", "localPosition.y", engine::AnimationCurve::Linear(0.0f, 1.0f, kShutterSeconds, 0.0f));
    return clip;
}

engine::GameObject* BuildShutter() {
    auto* root = Child(nullptr, "UI Root (2D) (Shutter2)");
    ScaleForLayout(root);
    // Over the screens, under their popups and the loading screen.
    UiCamera(Child(root, "ShutterCamera"), 25.0f, false);
    auto* shutterGo = Child(root, "Shutter");
    // The door's height is one unit of its parent: one screen.
    shutterGo->transform()->SetLocalScale({1.0f, static_cast<float>(theme::kLayoutHeight), 1.0f});
    auto* door = Child(shutterGo, "Door");
    theme::Picture(door, "Panel", theme::Sprites::kWhite, {}, {static_cast<float>(theme::kLayoutWidth), 1.0f}, theme::Colours::kPanel, kShutterDepth);
    // Heights under the door are parts of a screen, so 8 units are written as 8/720. The centre at
    // -0.49 is 352.8 units below the middle, close to the door's lower edge.
    theme::Picture(door, "Stripe", theme::Sprites::kWhite, {0.0f, -0.49f}, {static_cast<float>(theme::kLayoutWidth), 8.0f / theme::kLayoutHeight}, theme::Colours::kAccent, kShutterDepth + 1);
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

// These strings are the lookup keys, so a change here must also be made wherever a template or
// scene is asked for by name.
void RegisterSceneFlowContent() {
    engine::Resources::RegisterTemplate("manager", &BuildManager);
    engine::Resources::RegisterTemplate("prefs/progressBarMeshed", &BuildProgressBar);
    engine::Resources::RegisterTemplate("prefs/progressBarMeshedMulti", &BuildProgressBarMulti);
    engine::Resources::RegisterTemplate("prefs/UI Root (2D) (Shutter2)", &BuildShutter);
    engine::SceneRegistry::Add("EmptyScene", &BuildEmptyScene);
    engine::SceneRegistry::Add("ExitScene", &BuildExitScene);
}

} // namespace content
