/*
 * Builds what a goal replay shows on the dialog layer: two shutter doors with the goal's message,
 * and a banner with a skip button. DressReplayShutter works at once on the root it is given and
 * writes the doors' movement into the caller's clip, so playing that clip is what moves them.
 * DressGoalReplayPanel only attaches a component and hands it the button; the widgets are made
 * when that component starts. From then on the component passes its own activation, deactivation
 * and destruction on to a separate scene root.
 */
#include "content/GoalReplayLooks.h"

#include <string>

#include "content/InterfaceRoot.h"
#include "content/ReplayContent.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationClip.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;

// Each door is this tall, so two of them, centred half of this above and below the middle, cover
// the screen and meet at y = 0.
constexpr float kHalfHeight = theme::kLayoutHeight / 2.0f;
constexpr float kShutterCameraDepth = 47.0f;
constexpr float kPanelCameraDepth = 48.0f;
// The shutter counts up from its base: 140 for doors, 141 for stripes, 142 for the badge and 143
// for its text, which keeps the message over both doors.
constexpr int kShutterDepth = 140, kPanelDepth = 150;
constexpr Color kRed{0.78f, 0.16f, 0.14f, 1.0f};
constexpr Color kBlue{0.14f, 0.32f, 0.80f, 1.0f};

// An interface root under parent (null: a scene root) on the dialog layer, with its own camera.
GameObject* OverlayRoot(GameObject* parent, const std::string& name, float depth) {
    GameObject* root = parent ? theme::Node(parent, name) : GameObject::Create(name);
    auto* ui = root->AddComponent<engine::UIRoot>();
    ui->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    ui->manualHeight = theme::kLayoutHeight;
    root->AddComponent<engine::UIPanel>();
    theme::InterfaceCamera(root, name + " Camera", kLayerDialog, depth, false);
    return root;
}

// A door covering half the screen, closed at y = closedY; it starts and ends beyond the edge.
void Door(GameObject* doors, engine::AnimationClip& clip, const char* name, float closedY, bool top) {
    // Three times closedY is just out of view. With a layout 720 high, the top door's closedY is
    // 180 and its height 360: at 540 it spans 360 to 720, its inner edge on the screen's edge.
    GameObject* door = theme::Node(doors, name, {0.0f, closedY * 3.0f});
    const engine::Vector2 size{static_cast<float>(theme::kLayoutWidth), kHalfHeight};
    theme::Picture(door, "Panel", theme::Sprites::kWhite, {}, size, theme::Colours::kPanel, kShutterDepth);
    // The stripe is 8 high and centred 4 inside the door's inner edge, so it ends flush with it;
    // when closed, the two stripes touch and form one band 16 high.
    const float edge = top ? -kHalfHeight / 2.0f + 4.0f : kHalfHeight / 2.0f - 4.0f;
    theme::Picture(door, "Stripe", theme::Sprites::kWhite, {0.0f, edge}, {size.x, 8.0f}, theme::Colours::kAccent, kShutterDepth + 1);
    engine::AnimationCurve curve;
    curve.AddKey(0.0f, closedY * 3.0f);
    curve.AddKey(kShutterClosedAt, closedY);
    // Repeating the closed value holds the door shut between the two times; without this key it
    // would start to open at kShutterClosedAt.
    curve.AddKey(kShutterReplayAt, closedY);
    curve.AddKey(kShutterOpenAt, closedY * 3.0f);
    // The path must match the "Doors" node made in DressReplayShutter and the door's own name;
    // renaming one alone leaves the curve without its target.
    clip.SetCurve(std::string("Doors/") + name, "localPosition.y", curve);
}

// A face is the goal's word in the viewer's team colour: cheered, or conceded.
void Face(GameObject* face, const char* key, Color colour) {
    if (!face) return;
    theme::Panel(face, "Badge", {}, {420.0f, 120.0f}, kShutterDepth + 2, colour);
    theme::Text(face, "Text", key, {}, theme::TextSize::kHuge, theme::Colours::kText, kShutterDepth + 3);
}

GameObject* ChildNamed(GameObject* root, const char* name) {
    engine::Transform* t = root->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// The replay's banner and skip button on an interface root of their own at the scene's top
// (clicks and screen places are reckoned there), made when the replay session starts and
// gone with it; shown while the session is.
class GoalReplayPanel : public engine::Behaviour {
public:
    engine::Ref<GameObject> skip;
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(skip);
        map.Remap(root_);
    }

protected:
    void OnStart() override {
        root_ = OverlayRoot(nullptr, "ReplayPanel", kPanelCameraDepth);
        GameObject* root = root_.get();
        theme::Panel(root, "Banner", {-520.0f, 300.0f}, {200.0f, 60.0f}, kPanelDepth);
        theme::Icon(root, "BannerIcon", theme::Glyphs::kVideo, {-585.0f, 300.0f}, theme::TextSize::kBody, theme::Colours::kBad, kPanelDepth + 1);
        theme::Text(root, "BannerText", "Replay", {-500.0f, 300.0f}, theme::TextSize::kBody, theme::Colours::kText, kPanelDepth + 1);
        // DressGoalReplayPanel assigns skip after AddComponent returns, so it is read here and not
        // in a constructor. Without a button the banner is still built.
        if (GameObject* button = skip.get()) {
            button->transform()->SetParent(root->transform(), false);
            button->transform()->SetLocalPosition({500.0f, -300.0f, 0.0f});
            const engine::Vector2 size{220.0f, 60.0f};
            auto* background = theme::Picture(button, "Background", theme::Sprites::kButton, {}, size, theme::Colours::kAccent, kPanelDepth);
            theme::MakePressable(button, size);
            auto* tint = button->AddComponent<engine::UIButton>();
            tint->tweenTarget = background->gameObject();
            tint->hover = theme::Colours::kAccentHover;
            tint->pressed = theme::Colours::kAccentPressed;
            tint->duration = 0.08f;
            theme::Icon(button, "Icon", theme::Glyphs::kChevronRight, {-80.0f, -2.0f}, theme::TextSize::kBody, theme::Colours::kTextDark, kPanelDepth + 2);
            theme::Text(button, "Label", "Skip replay", {10.0f, 0.0f}, theme::TextSize::kBody, theme::Colours::kTextDark, kPanelDepth + 2);
            if (auto* nav = button->GetComponent<engine::UIKeyNavigation>()) nav->startsSelected = true;
        }
        root->AddComponent<engine::UIKeyScreen>();
        FinishDialog(root);
    }
    void OnActivated() override {
        // root_ is null until OnStart has run, so an activation before that has nothing to show.
        if (root_) root_->SetActive(true);
    }
    void OnDeactivated() override {
        if (root_) root_->SetActive(false);
    }
    void OnDestroyed() override {
        if (root_) engine::Destroy(root_.get());
    }

private:
    engine::Ref<GameObject> root_;
};

} // namespace

void DressReplayShutter(GameObject* root, engine::AnimationClip& clip) {
    // The root already exists here, so the interface components go straight onto it, where
    // OverlayRoot would make a new node.
    auto* ui = root->AddComponent<engine::UIRoot>();
    ui->scalingStyle = engine::UIRoot::Scaling::FixedSize;
    ui->manualHeight = theme::kLayoutHeight;
    root->AddComponent<engine::UIPanel>();
    theme::InterfaceCamera(root, "Shutter Camera", kLayerDialog, kShutterCameraDepth, false);
    GameObject* doors = theme::Node(root, "Doors");
    Door(doors, clip, "Top", kHalfHeight / 2.0f, true);
    Door(doors, clip, "Bottom", -kHalfHeight / 2.0f, false);
    Face(ChildNamed(root, "redHappy"), "Goal!", kRed);
    Face(ChildNamed(root, "redSad"), "Goal against", kRed);
    Face(ChildNamed(root, "blueHappy"), "Goal!", kBlue);
    Face(ChildNamed(root, "blueSad"), "Goal against", kBlue);
    // The pair without a team in its name takes the theme's accent colour.
    Face(ChildNamed(root, "happy"), "Goal!", theme::Colours::kAccent);
    Face(ChildNamed(root, "sad"), "Goal against", theme::Colours::kAccent);
    FinishDialog(root);
}

void DressGoalReplayPanel(GameObject* replaySession, GameObject* skip) {
    auto* panel = replaySession->AddComponent<GoalReplayPanel>();
    panel->skip = skip;
}

} // namespace content
