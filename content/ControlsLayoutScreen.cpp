/*
 * Assembles the controls editor as one object tree: a root with its own camera, a full backdrop, a
 * panel with caption, hint and four buttons, and a selection frame. Save, Reset and FixColliders
 * send messages to the root, where the ControlsLayout component sits, while Back carries a small
 * behaviour that pops the screen. Widget depths keep the layers apart, and the builder is handed
 * to the resource registry under the name ControlsLayout.
 */
#include "content/ControlsLayoutScreen.h"

#include <memory>

#include "car/input/ControlsLayout.h"
#include "content/ui/Theme.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "race_view/hud/ControlGizmoTransform.h"
#include "ui/GuiManager.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace theme = content::theme;
using theme::Colours;

// Over the settings (camera 24, widgets from 60).
constexpr float kCameraDepth = 30.0f;
constexpr int kBackdropDepth = 75;
// Lifts the copied controls to 82 to 88, between the backdrop at 75 and the panel at 90. Changing
// one of these constants means checking the others.
constexpr int kCopyLift = 80;          // the controls' own depths are 2 to 8
constexpr int kPanelDepth = 90;
constexpr int kGizmoDepth = 95;
// The control set is laid out 360 units high; the editor's root is 720.
constexpr float kCopyScale = 2.0f;
constexpr float kOpenSeconds = 0.3f;

// Back closes the editor after the click that asked for it is handled.
class LayoutBack : public engine::Behaviour {
public:
    LayoutBack() { RegisterMessage("OnClick", &LayoutBack::OnClick); }

private:
    void OnClick() { pending_ = true; }
    void OnLateFrame() override {
        if (!pending_) return;
        // Cleared before the pop, so several clicks within one frame still close a single screen.
        pending_ = false;
        GuiManager::Pop();
    }
    bool pending_ = false;
};

// Scales the panel from 0.6 to full size in 0.3 seconds and then holds it there. The curves
// address the child by the name "Panel", so renaming that node in BuildControlsLayout would leave
// them without a target.
std::shared_ptr<engine::AnimationClip> OpeningClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName(ControlsLayout::kOpeningClip);
    clip->wrapMode = engine::WrapMode::ClampForever;
    for (const char* axis : {"localScale.x", "localScale.y"})
        clip->SetCurve("Panel", axis, engine::AnimationCurve::EaseInOut(0.0f, 0.6f, kOpenSeconds, 1.0f));
    return clip;
}

// Buttons are 170 wide and placed 190 apart by the callers, which leaves gaps of 20. Order 1 also
// selects the primary style. With a null message no sender is added, and the caller supplies its
// own click handling.
GameObject* Action(GameObject* panel, const char* name, const char* key, float x, int order, GameObject* receiver,
                   const char* message) {
    GameObject* button = theme::Button(panel, name, key, {x, 250.0f}, {170.0f, 44.0f}, kPanelDepth,
                                       order == 1 ? theme::ButtonStyle::Primary : theme::ButtonStyle::Secondary);
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    if (message) {
        auto* send = button->AddComponent<engine::UIButtonMessage>();
        send->target = receiver;
        send->functionName = message;
    }
    return button;
}

// The selection frame, sized to the selected control's touch area, with its resize handle
// on the lower right corner.
GameObject* Gizmo(GameObject* root) {
    // The frame is one unit square, so a handle centred at 0.5, -0.5 lies on its lower right
    // corner and stays there when the frame is scaled.
    GameObject* gizmo = theme::Picture(root, "Gizmo", theme::Sprites::kFrame, {}, {1.0f, 1.0f}, Colours::kSelection, kGizmoDepth)
                            ->gameObject();
    GameObject* handle = theme::Picture(gizmo, "Scale", theme::Sprites::kButton, {0.5f, -0.5f}, {0.3f, 0.3f},
                                        Colours::kSelection, kGizmoDepth + 1)
                             ->gameObject();
    handle->AddComponent<engine::UIBoxCollider>()->size = Vector3(1.0f, 1.0f, 0.0f);
    handle->AddComponent<ControlGizmoTransform>();
    return gizmo;
}

GameObject* BuildControlsLayout() {
    GameObject* root = theme::UiRoot("ControlsLayout", kCameraDepth, false);
    // Wider and taller than any screen's layout, so nothing below shows at its edges.
    const Vector2 cover(2.0f * static_cast<float>(theme::kLayoutWidth), 2.0f * static_cast<float>(theme::kLayoutHeight));
    auto* backdrop = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, cover, Color(0.04f, 0.05f, 0.08f, 1.0f),
                                    kBackdropDepth);
    backdrop->gameObject()->AddComponent<engine::UIBoxCollider>()->size = Vector3(cover.x, cover.y, 0.0f);

    // UiRoot must have put a camera under the root; the search includes inactive objects.
    engine::Camera* cam = root->GetComponentInChildren<engine::Camera>(true);
    cam->gameObject()->SetName("Cam");
    cam->transform()->SetLocalScale(Vector3(kCopyScale, kCopyScale, 1.0f));

    GameObject* panel = theme::Node(root, "Panel");
    theme::Text(panel, "Caption", "ControlsLayoutTitle", {0.0f, 316.0f}, theme::TextSize::kBody, Colours::kText, kPanelDepth);
    theme::Text(panel, "Hint", "ControlsLayoutHint", {0.0f, 196.0f}, theme::TextSize::kSmall, Colours::kTextDim, kPanelDepth);
    // The message names must match what ControlsLayout handles, since it is the component on the
    // root that receives them.
    Action(panel, "Save", "LayoutSave", -285.0f, 1, root, "Save");
    Action(panel, "Reset", "LayoutReset", -95.0f, 2, root, "Reset");
    Action(panel, "FixColliders", "LayoutFixColliders", 95.0f, 3, root, "FixAllCustomColliders");
    Action(panel, "Back", "Back", 285.0f, 4, root, nullptr)->AddComponent<LayoutBack>();

    auto* animation = root->AddComponent<engine::Animation>();
    animation->clip = OpeningClip();
    // The same clip is both the default, which plays by itself, and an entry under kOpeningClip,
    // by which it can be found.
    animation->AddClip(animation->clip, ControlsLayout::kOpeningClip);
    animation->playAutomatically = true;

    auto* editor = root->AddComponent<ControlsLayout>();
    // The CarControls template has to be available by the time this builder runs.
    editor->CarControlTemplate = engine::Resources::LoadTemplate("CarControls");
    editor->Cam = cam;
    editor->anim = animation;
    editor->gizmo = Gizmo(root);
    editor->copyDepthLift = kCopyLift;
    return root;
}

} // namespace

void RegisterControlsLayoutScreen() {
    engine::Resources::RegisterTemplate("ControlsLayout", [] { return BuildControlsLayout(); });
}

} // namespace content
