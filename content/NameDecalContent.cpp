/*
 * Sets up the player's name on a car's bonnet in two independent parts. AddPlayerNameDecal puts
 * the label components on the car's body, with a node marking the place and a template for the
 * decal meshes. BuildDecalLabelRenderer makes a rig far from the scene, where a camera sees
 * nothing but one label on a layer of its own.
 */
#include "content/NameDecalContent.h"

#include <memory>

#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/UILabel.h"
#include "paint/DecalLabelDynamic.h"
#include "paint/DecalLabelRenderer.h"
#include "paint/DecalPlayerName.h"
#include "platform/MeshDecals.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr const char* kDecalsTemplate = "Decals/PlayerName";
constexpr int kLabelFontSize = 40;

// The unlit, transparent material keeps scene lighting off the name and lets the paint show
// between the letters.
GameObject* BuildNameDecals() {
    GameObject* root = GameObject::Create("PlayerNameDecals");
    auto* decals = root->AddComponent<platform::MeshDecals>();
    decals->material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
    return root;
}

} // namespace

void RegisterNameDecalContent() {
    engine::Resources::RegisterTemplate(kDecalsTemplate, &BuildNameDecals);
}

// A null car, or one without PaintableBody/BodyShell, is left unchanged. The template is
// registered here first, so the load below does not depend on an earlier registration.
void AddPlayerNameDecal(GameObject* car) {
    engine::Transform* body = car ? car->transform()->Find("PaintableBody/BodyShell") : nullptr;
    if (!body) return;
    RegisterNameDecalContent();
    GameObject* at = GameObject::Create("NameOnBonnet");
    // With false the node keeps its local values, and the bonnet position below is measured from
    // the body.
    at->transform()->SetParent(body, false);
    at->transform()->SetLocalPosition(Vector3(0.0f, kNameOnBonnetY, kNameOnBonnetZ));
    // Forward into the bonnet, up towards the car's nose: the name reads across the car.
    at->transform()->SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    auto* label = body->gameObject()->AddComponent<DecalLabelDynamic>();
    label->Color = engine::Color32(24, 26, 34, 255);
    label->Scale = 0.012f;
    label->Depth = 0.6f;
    label->Position = at->transform();
    label->decalsTemplate = engine::Resources::LoadTemplate(kDecalsTemplate);
    body->gameObject()->AddComponent<DecalPlayerName>();
}

GameObject* BuildDecalLabelRenderer() {
    GameObject* root = GameObject::Create("DecalLabelRenderer");
    root->SetLayer(kLayerDecalLabel);
    root->transform()->SetPosition(Vector3(0.0f, -500.0f, 0.0f));
    auto* camera = root->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // The mask has one bit per layer; layer 8, for example, would give 256.
    camera->cullingMask = 1 << kLayerDecalLabel;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    // Alpha 0 leaves everything but the letters transparent.
    camera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 10.0f;
    // Switched off, the camera takes no part in the normal drawing of each frame.
    camera->SetEnabled(false);
    engine::UILabel* label = theme::Literal(root, "Label", "", {}, kLabelFontSize, engine::Color::white(), 0);
    // Set on the label itself, because the camera's mask tests the layer of the object drawn.
    label->gameObject()->SetLayer(kLayerDecalLabel);
    // One unit ahead lies between the clip planes at 0.1 and 10; at 0 the label would be cut away.
    label->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, 1.0f));
    root->AddComponent<DecalLabelRenderer>()->Label = label;
    return root;
}

} // namespace content
