// The dial and the nitro glow every session car carries; only the watched car's dial draws.
#include <string>

#include "content/DrivingScene.h"
#include "content/HudContent.h"
#include "content/HudLayout.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "garage/AttachSpeedo.h"
#include "race_view/hud/DigitCounterGUI.h"
#include "race_view/hud/NosAnimation.h"
#include "race_view/hud/SpeedoHUD.h"
#include "race_view/hud/WatchedCarDial.h"
#include "race_view/hud/progressBarGUI.h"
#include "race_view/hud/speedMeterGUI.h"

namespace content {
namespace {

using engine::GameObject;

using engine::Vector3;
using L = DialLayout;

// The layer is copied once, at creation, so a parent needs its final layer before children are
// built under it. The parent must not be null.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    g->SetLayer(parent->layer());
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(at);
    return g;
}

// The size is held in the local scale of a unit sprite, so anything parented under the returned
// sprite would be stretched by w and h.
engine::UISprite* Sprite(GameObject* parent, const std::string& name, Vector3 at, float w, float h, int depth,
                         const char* sprite = "white") {
    GameObject* g = Child(parent, name, at);
    g->transform()->SetLocalScale(Vector3(w, h, 1.0f));
    auto* s = g->AddComponent<engine::UISprite>();
    s->SetAtlas(HudAtlas());
    s->SetSpriteName(sprite);
    s->SetDepth(depth);
    return s;
}

// Segments left to right from x0.
progressBarGUI* Bar(GameObject* parent, const char* name, float x0) {
    // x0 is the centre of the first segment, not the bar's left edge; segment i is centred at x0 +
    // i * kSegmentPitch.
    GameObject* bar = Child(parent, name, Vector3(x0, L::kBarY, 0.0f));
    for (int i = 0; i < kDialSegments; ++i)
        Sprite(bar, "seg" + std::to_string(i), Vector3(static_cast<float>(i) * L::kSegmentPitch, 0.0f, 0.0f), L::kSegmentW,
               L::kSegmentH, 2);
    auto* gui = bar->AddComponent<progressBarGUI>();
    gui->colors = {engine::Color::green(), engine::Color::yellow(), engine::Color::red()};
    gui->dcolors = {engine::Color::gray()};
    return gui;
}

// Digits right to left from x (ones first), as the counters name them.
template <class Counter>
Counter* DigitCounter(GameObject* parent, const char* name, float x, int digits, GameObject* source) {
    GameObject* counter = Child(parent, name, Vector3(x, L::kCounterY, 0.0f));
    // Centres the group on x. With 3 digits the ones sit at +1 pitch, the tens at 0 and the
    // hundreds at -1; with 4 digits the places run from +1.5 to -1.5 pitches.
    const float right = (static_cast<float>(digits) - 1.0f) * L::kDigitPitch * 0.5f;
    for (int i = 1; i <= digits; ++i)
        Sprite(counter, "digit" + std::to_string(i), Vector3(right - static_cast<float>(i - 1) * L::kDigitPitch, 0.0f, 0.0f),
               L::kDigitW, L::kDigitH, 2, "digit_0");
    auto* gui = counter->AddComponent<Counter>();
    // Both counters are given the same source object, so a change to it reaches the speed and the
    // rpm digits alike.
    gui->sourceObject = source;
    return gui;
}

engine::Transform* Needle(GameObject* parent, const char* name, float x, engine::Color colour) {
    engine::UISprite* needle = Sprite(parent, name, Vector3(x, L::kNeedleY, 0.0f), L::kNeedleLength, L::kNeedleWidth, 3);
    // The left pivot puts the sprite's origin at the hub, so turning the returned transform swings
    // the needle about x instead of about its middle.
    needle->SetPivot(engine::UIWidget::Pivot::Left);
    needle->SetColor(colour);
    return needle->transform();
}

} // namespace

// Needs a live car. The dial hangs under the car but has its own layer and camera, while the glow
// stays on the car's layer. A second call would add a second set.
void AddRaceCarDial(GameObject* car) {
    // The dial lives on a layer of its own: only its corner camera draws it.
    GameObject* speedo = GameObject::Create("Speedo");
    // Set before any child is made, since Child and Sprite copy the layer downwards.
    speedo->SetLayer(kLayerDial);
    speedo->transform()->SetParent(car->transform(), false);
    auto* camera = speedo->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1.0f;
    // The dial's parts lie at the camera's own z of 0, so the near plane has to be behind it for
    // them to be drawn.
    camera->nearClipPlane = -10.0f;
    camera->farClipPlane = 10.0f;
    camera->depth = 4.0f;
    camera->cullingMask = 1 << kLayerDial;
    // Only depth is cleared, so the picture drawn by cameras of lower depth stays visible around
    // the dial.
    camera->clearFlags = engine::CameraClearFlags::Depth;
    speedo->AddComponent<SpeedoHUD>();
    GameObject* dialObject = Child(speedo, "speedMeterGUI");
    // An orthographic size of 1 shows 2 units of height, so this scale makes kHeight layout units
    // fill the view: a point at kHeight / 2 lands at 1, the top edge.
    dialObject->transform()->SetLocalScale(Vector3::one() * (2.0f / L::kHeight));
    auto* dial = dialObject->AddComponent<speedMeterGUI>();
    dial->maxSpeedLimit = L::kMaxSpeed;
    dial->minSpeedAngle = L::kMinAngle;
    dial->maxSpeedAngle = L::kMaxAngle;
    dial->minRpmAngle = L::kMinAngle;
    dial->maxRpmAngle = L::kMaxAngle;
    GameObject* face = Child(dialObject, "Face");
    face->transform()->SetLocalScale(Vector3(L::kFaceW, L::kFaceH, 1.0f));
    auto* faceTexture = face->AddComponent<engine::UITexture>();
    faceTexture->SetMainTexture(engine::Texture2D::whiteTexture());
    faceTexture->SetColor(HudColours::kDialFace);
    GameObject* digits = Child(dialObject, "Digits");
    for (int i = 0; i < 10; ++i) {
        // The ten digits lie on top of each other at the origin; they serve as a source for the
        // counters, not as a display.
        Sprite(digits, std::to_string(i), Vector3::zero(), L::kDigitW, L::kDigitH, 2, ("digit_" + std::to_string(i)).c_str());
    }
    digits->SetActive(false);
    // Measured from the first segment's centre to the last one's, hence one pitch fewer than there
    // are segments. It places the right bar so that its last centre is 4 units inside the face's
    // right edge, mirroring the left bar's first centre.
    const float barWidth = static_cast<float>(kDialSegments - 1) * L::kSegmentPitch;
    dial->objects.leftRPMBar = Bar(dialObject, "LeftRPMBar", -L::kFaceW * 0.5f + 4.0f);
    dial->objects.rightRPMBar = Bar(dialObject, "RightRPMBar", L::kFaceW * 0.5f - 4.0f - barWidth);
    dial->objects.speedCounter = DigitCounter<speedoCounterGUI>(dialObject, "SpeedCounter", L::kSpeedNeedleX, 3, digits);
    dial->objects.rpmCounter = DigitCounter<rpmCounterGUI>(dialObject, "RpmCounter", L::kRpmNeedleX, 4, digits);
    dial->objects.rpmNeedle = Needle(dialObject, "RpmNeedle", L::kRpmNeedleX, HudColours::kRpmNeedle);
    dial->objects.speedNeedle = Needle(dialObject, "SpeedNeedle", L::kSpeedNeedleX, HudColours::kSpeedNeedle);
    // Sits on the parent of dialObject, so it keeps running if dialObject is switched off.
    auto* follow = speedo->AddComponent<WatchedCarDial>();
    follow->car = car;
    follow->dial = dialObject;
    car->AddComponent<AttachSpeedo>();

    // The nitro glow: the rocket clips and a glow material with its multiplier.
    GameObject* rocket = Child(car, "Rocket");
    // The rocket hangs on the car itself and so takes the car's layer, not the dial's.
    auto* nos = rocket->AddComponent<NosAnimation>();
    auto* animation = rocket->AddComponent<engine::Animation>();
    for (const char* clip : {"Rocket", "Rocketclose"}) {
        // The clips carry no curves, just a name and a length of one second.
        auto c = std::make_shared<engine::AnimationClip>();
        c->SetLength(1.0f);
        animation->AddClip(c, clip);
    }
    animation->playAutomatically = false;
    nos->nos = animation;
    GameObject* glow = Child(rocket, "glow");
    auto* renderer = glow->AddComponent<engine::MeshRenderer>();
    // A new material for each car, so changing the multiplier on one car leaves the glow of the
    // others alone.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
    material->SetFloat("_Multiplier", 0.0f);
    renderer->SetSharedMaterial(material);
    // Comes last, when the glow already has its renderer and material.
    nos->SetGlow(glow);
}

} // namespace content
