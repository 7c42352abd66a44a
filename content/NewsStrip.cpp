#include "content/NewsStrip.h"

#include "content/GarageInterface.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "garage/CameraRotate.h"
#include "menus/NewsBackground.h"
#include "menus/UILabelNews.h"

namespace content {
namespace {

using theme::Colours;
using theme::TextSize;

// Between the profile card and the settings button, under the top menu and its counter.
constexpr engine::Vector2 kStripAt{124.0f, 194.0f};
constexpr engine::Vector2 kStripSize{552.0f, 30.0f};

// The strip slides up out of the way as the interface hides; played backwards as it shows.
std::shared_ptr<engine::AnimationClip> SlideClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName("PlayNews");
    clip->wrapMode = engine::WrapMode::ClampForever;
    clip->SetCurve("", "localPosition.y", engine::AnimationCurve::EaseInOut(0.0f, kStripAt.y, 0.4f, kStripAt.y + 200.0f));
    return clip;
}

} // namespace

void BuildNewsStrip(engine::GameObject* interfaceRoot, CameraRotate* rig) {
    auto* strip = theme::Node(interfaceRoot, "NewsStrip", kStripAt);
    // Its clipped line draws with its own panel, after the interface's own widgets: the first
    // of the interface's panels, so the panels opened over the garage cover it.
    strip->transform()->SetAsFirstSibling();
    theme::Panel(strip, "NewsBack", {}, kStripSize, 1, Colours::kPanel);
    // The touch area on a node of its own: the picture's object is scaled to its size.
    auto* area = theme::Node(strip, "NewsArea");
    area->AddComponent<engine::UIBoxCollider>()->size = engine::Vector3(kStripSize.x, kStripSize.y, 0.0f);
    auto* clip = theme::Node(strip, "NewsClip");
    auto* panel = clip->AddComponent<engine::UIPanel>();
    panel->clipping = engine::UIPanel::Clipping::HardClip;
    panel->clipRange = engine::Vector4(0.0f, 0.0f, kStripSize.x - 12.0f, kStripSize.y);
    auto* loading = theme::Text(clip, "NewsLoading", "news_Loading", {}, TextSize::kSmall, Colours::kTextDim, 3);
    auto* line = theme::Literal(clip, "NewsLabel", "", {}, TextSize::kSmall, Colours::kText, 3);
    auto* news = line->gameObject()->AddComponent<UILabelNews>();
    news->loadingTextGO = loading->gameObject();
    if (auto* camera = engine::GameObject::Find("GuiCamera")) news->GuiCamera = camera->GetComponent<engine::Camera>();
    area->AddComponent<NewsBackground>()->newsLabel = news;
    auto* slide = strip->AddComponent<engine::Animation>();
    slide->clip = SlideClip();
    slide->AddClip(slide->clip, "PlayNews");
    slide->playAutomatically = false;
    if (rig) rig->newsObject = strip;
}

} // namespace content
