// The dial and the nitro glow every session car carries.
#include <string>

#include "content/DrivingScene.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/UISprite.h"
#include "garage/AttachSpeedo.h"
#include "race_view/hud/DigitCounterGUI.h"
#include "race_view/hud/NosAnimation.h"
#include "race_view/hud/SpeedoHUD.h"
#include "race_view/hud/progressBarGUI.h"
#include "race_view/hud/speedMeterGUI.h"

namespace content {
namespace {

using engine::GameObject;

GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

progressBarGUI* Bar(GameObject* parent, const char* name) {
    GameObject* bar = Child(parent, name);
    for (int i = 0; i < kDialSegments; ++i) Child(bar, "seg" + std::to_string(i))->AddComponent<engine::UISprite>();
    auto* gui = bar->AddComponent<progressBarGUI>();
    gui->colors = {engine::Color::green(), engine::Color::yellow(), engine::Color::red()};
    gui->dcolors = {engine::Color::gray()};
    return gui;
}

template <class Counter>
Counter* DigitCounter(GameObject* parent, const char* name, int digits, GameObject* source) {
    GameObject* counter = Child(parent, name);
    for (int i = 1; i <= digits; ++i) Child(counter, "digit" + std::to_string(i))->AddComponent<engine::UISprite>();
    auto* gui = counter->AddComponent<Counter>();
    gui->sourceObject = source;
    return gui;
}

} // namespace

void AddRaceCarDial(GameObject* car) {
    GameObject* speedo = Child(car, "Speedo");
    auto* camera = speedo->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->depth = 4.0f;
    camera->clearFlags = engine::CameraClearFlags::Depth;
    speedo->AddComponent<SpeedoHUD>();
    GameObject* dialObject = Child(speedo, "speedMeterGUI");
    auto* dial = dialObject->AddComponent<speedMeterGUI>();
    GameObject* digits = Child(dialObject, "Digits");
    for (int i = 0; i < 10; ++i) Child(digits, std::to_string(i))->AddComponent<engine::UISprite>()->SetSpriteName("digit_" + std::to_string(i));
    digits->SetActive(false);
    dial->objects.leftRPMBar = Bar(dialObject, "LeftRPMBar");
    dial->objects.rightRPMBar = Bar(dialObject, "RightRPMBar");
    dial->objects.speedCounter = DigitCounter<speedoCounterGUI>(dialObject, "SpeedCounter", 3, digits);
    dial->objects.rpmCounter = DigitCounter<rpmCounterGUI>(dialObject, "RpmCounter", 4, digits);
    dial->objects.rpmNeedle = Child(dialObject, "RpmNeedle")->transform();
    dial->objects.speedNeedle = Child(dialObject, "SpeedNeedle")->transform();
    car->AddComponent<AttachSpeedo>();

    // The nitro glow: the rocket clips and a glow material with its multiplier.
    GameObject* rocket = Child(car, "Rocket");
    auto* nos = rocket->AddComponent<NosAnimation>();
    auto* animation = rocket->AddComponent<engine::Animation>();
    for (const char* clip : {"Rocket", "Rocketclose"}) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->SetLength(1.0f);
        animation->AddClip(c, clip);
    }
    animation->playAutomatically = false;
    nos->nos = animation;
    GameObject* glow = Child(rocket, "glow");
    auto* renderer = glow->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
    material->SetFloat("_Multiplier", 0.0f);
    renderer->SetSharedMaterial(material);
    nos->SetGlow(glow);
}

} // namespace content
