/*
 * Builds the developer aids of a race: a frame rate label, a panel of switches for the performance
 * checker, and a checkered ground plane carrying a terrain component. These three builders return
 * at once unless this is a development build, so callers need no check of their own. The panel is
 * driven by the checker's list of operation names, which ties each button to its label and its
 * message. RegisterDevShaders has no such check and depends only on which shaders exist.
 */
#include "content/DevRaceTools.h"

#include <memory>
#include <string>

#include "content/ui/Theme.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Terrain.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UILabel.h"
#include "menus/FPSNGUILabel.h"
#include "menus/RacingPerformanceChecker.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;

constexpr float kPanelDepth = 30.0f;
constexpr float kFrameRateDepth = 70.0f;
const Vector2 kOperationSize(176.0f, 30.0f);

// The panel's buttons in three columns at the left edge, between the top bar and the pedals.
Vector2 OperationPlace(int index) {
    // Fills a column of six from the top before starting the next. Index 7 is column 1, row 1, at
    // x = -358 and y = 114. More than 18 operations would start a fourth column.
    const int column = index / 6, row = index % 6;
    return {-540.0f + column * (kOperationSize.x + 6.0f), 150.0f - row * (kOperationSize.y + 6.0f)};
}

} // namespace

void BuildFrameRateLabel() {
    if (!engine::Application::isDevelopmentBuild()) return;
    auto* root = theme::UiRoot("FrameRate", kFrameRateDepth);
    auto* label = theme::Literal(root, "FrameRateLabel", "", {-636.0f, -356.0f}, 14, Colours::kAccent, 2,
                                 engine::UIWidget::Pivot::BottomLeft);
    label->gameObject()->AddComponent<FPSNGUILabel>();
    GameObject::Create("TimeSinceStart")->AddComponent<TImeSinceStart>();
}

void BuildPerformancePanel() {
    if (!engine::Application::isDevelopmentBuild()) return;
    GameObject* panel = GameObject::Create("performanceChecker");
    auto* checker = panel->AddComponent<RacingPerformanceChecker>();
    GameObject* ui = theme::UiRoot("UI Root (2D)", kPanelDepth);
    ui->transform()->SetParent(panel->transform(), false);
    // The race keeps the arrows and Space: Tab picks a switch, Return presses it.
    auto* keys = ui->GetComponent<engine::UIKeyScreen>();
    // Set after UiRoot has created the key screen, which must be present on the root.
    keys->arrowsMove = false;
    keys->spacePresses = false;
    keys->selectsOnOpen = false;
    // One name serves three purposes: the button's name, the key for the checker's label slot, and
    // the message sent on click. Each operation therefore needs both a slot in LabelFor and a
    // handler of that name on the checker.
    const auto& operations = RacingPerformanceChecker::Operations();
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const std::string& name = operations[i];
        GameObject* button =
            theme::Button(ui, name, "", OperationPlace(static_cast<int>(i)), kOperationSize, 4, theme::ButtonStyle::Secondary);
        // Numbers from 200 upwards follow the list, so Tab goes through the switches in the order
        // they are placed.
        button->GetComponent<engine::UIKeyNavigation>()->order = 200 + static_cast<int>(i);
        auto* label = theme::Literal(button, "Label", "", {}, 13, Colours::kText, 6);
        label->SetLineWidth(static_cast<int>(kOperationSize.x) - 8);
        *checker->LabelFor(name) = label;
        auto* message = button->AddComponent<engine::UIButtonMessage>();
        message->target = panel;
        message->functionName = name;
    }
}

void AddDecorativeTerrain(GameObject* trackRoot) {
    if (!engine::Application::isDevelopmentBuild()) return;
    GameObject* terrain = GameObject::Create("Terrain");
    if (trackRoot) terrain->transform()->SetParent(trackRoot->transform(), false);
    // Under the ground's top: it only shows where the ground is hidden.
    terrain->transform()->SetPosition(Vector3(0.0f, -0.3f, 0.0f));
    terrain->transform()->SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));   // the quad faces up
    terrain->transform()->SetLocalScale(Vector3(60.0f, 60.0f, 1.0f));
    terrain->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(engine::Mesh::Quad());
    auto texture = std::make_shared<engine::Texture2D>(16, 16);
    // Checks of 4 texels, four to a side. Texel 5, 0 gives 1 + 0, which is odd, and takes the
    // darker green.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? engine::Color(0.25f, 0.35f, 0.2f, 1.0f) : engine::Color(0.3f, 0.42f, 0.24f, 1.0f));
    // Needed after the last SetPixel for the written texels to take effect.
    texture->Apply();
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    material->SetMainTexture(texture);
    terrain->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    terrain->AddComponent<engine::Terrain>();
}

void RegisterDevShaders() {
    // Stands in with Unlit/Texture's description only where Mobile/VertexLit is absent, so an
    // existing shader is not replaced and a second call changes nothing. Unlit/Texture has to be
    // registered first, or this does nothing.
    if (!engine::Shader::Exists("Mobile/VertexLit") && engine::Shader::Exists("Unlit/Texture"))
        engine::Shader::Register("Mobile/VertexLit", engine::Shader::Find("Unlit/Texture")->desc());
}

} // namespace content
