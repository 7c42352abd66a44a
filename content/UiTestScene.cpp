/*
 * Builds a small fixed interface screen and registers it as a scene. A root object carries an
 * orthographic camera and a clipping panel, and the panel holds a background, a title and a button
 * with a caption. The layout gives positions in screen coordinates, which are turned into offsets
 * from the screen centre before they are used as local positions.
 */
#include "content/UiTestScene.h"

#include "content/DialogTemplates.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

namespace content {
namespace {

constexpr int kUiLayer = 5;

// Puts each object on the interface layer, the only one this screen's camera draws. Position and
// scale are set after parenting because both are relative to the parent.
engine::GameObject* Child(engine::GameObject* parent, const char* name, engine::Vector3 pos, engine::Vector3 scale) {
    auto* go = engine::GameObject::Create(name);
    go->SetLayer(kUiLayer);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    return go;
}

// Tints a plain white texture, so the colour passed in is the colour shown. The object's scale is
// the widget's size, and its children inherit that scale.
engine::UITexture* Picture(engine::GameObject* parent, const char* name, engine::Vector3 pos, float w, float h,
                           engine::Color color, int depth) {
    auto* tex = Child(parent, name, pos, {w, h, 1})->AddComponent<engine::UITexture>();
    tex->SetMainTexture(engine::Texture2D::whiteTexture());
    tex->SetColor(color);
    tex->SetDepth(depth);
    return tex;
}

// The same size serves as the object's scale and as the size the font is loaded at, so change both
// together.
engine::UILabel* Label(engine::GameObject* parent, const char* name, engine::Vector3 pos, const char* text, int size,
                       engine::Color color, int depth) {
    auto* label = Child(parent, name, pos, {static_cast<float>(size), static_cast<float>(size), 1})->AddComponent<engine::UILabel>();
    label->SetTrueTypeFont(engine::Font::Load(engine::Font::DefaultPath(), size));
    label->SetText(text);
    label->SetColor(color);
    label->SetDepth(depth);
    return label;
}

} // namespace

engine::GameObject* BuildUiTestScreen() {
    using L = UiTestScreenLayout;
    auto* root = engine::GameObject::Create("UI Root (2D)");
    root->SetLayer(kUiLayer);
    root->AddComponent<engine::UIRoot>();
    root->AddComponent<engine::UIPanel>();

    auto* camGo = Child(root, "Camera", {0, 0, 0}, {1, 1, 1});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    // The widgets sit at z 0, level with the camera itself, so the visible range has to start
    // behind it.
    cam->nearClipPlane = -10.0f;
    cam->farClipPlane = 10.0f;
    cam->cullingMask = 1 << kUiLayer;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(0.05f, 0.05f, 0.08f, 1.0f);
    camGo->AddComponent<engine::UICamera>();

    // Positions below are relative to the screen centre (640, 360).
    auto* panelGo = Child(root, "Panel", {0, 0, 0}, {1, 1, 1});
    auto* panel = panelGo->AddComponent<engine::UIPanel>();
    panel->clipping = engine::UIPanel::Clipping::HardClip;
    // Centre first, then size: the clip area lies around the panel object's origin and is as large
    // as the background.
    panel->clipRange = engine::Vector4(0, 0, L::kPanelW, L::kPanelH);
    // Depths set the drawing order: background 0, button 1, title 2, caption 3.
    Picture(panelGo, "Background", {L::kPanelX - 640.0f, L::kPanelY - 360.0f, 0}, L::kPanelW, L::kPanelH,
            engine::Color(0.16f, 0.24f, 0.55f, 1.0f), 0);
    Label(panelGo, "Title", {L::kLabelX - 640.0f, L::kLabelY - 360.0f, 0}, "Brimhalt", 48, engine::Color::white(), 2);

    auto* button = Picture(panelGo, "Button", {L::kButtonX - 640.0f, L::kButtonY - 360.0f, 0}, L::kButtonW, L::kButtonH,
                           engine::Color(0.2f, 0.7f, 0.3f, 1.0f), 1);
    button->gameObject()->AddComponent<engine::UIBoxCollider>();
    button->gameObject()->AddComponent<engine::UIButton>();
    auto* caption = Label(button->gameObject(), "Caption", {0, 0, 0}, "Start", 32, engine::Color::black(), 3);
    // The caption sits under the button, whose scale is its size: undo it.
    caption->transform()->SetLocalScale({32.0f / L::kButtonW, 32.0f / L::kButtonH, 1});
    return root;
}

void RegisterUiTestScene() {
    engine::SceneRegistry::Add("UiTestScene", [] {
        BuildUiTestScreen();
        BuildSceneGuiManager();
    });
}

} // namespace content
