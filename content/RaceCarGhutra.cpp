#include "content/RaceCarGhutra.h"

#include <memory>

#include "content/TestLevelLooks.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "world/GhutraAnimation.h"

namespace content {
namespace {

using engine::AnimationCurve;
using engine::Vector3;

// Just outside the driver's (left) window, level with the driver's head.
constexpr Vector3 kWindow{-0.93f, 1.02f, -0.25f};
constexpr float kTailLength = 0.75f, kTailWidth = 0.28f;
constexpr engine::Color kCloth{0.97f, 0.97f, 0.95f, 1.0f};

// A looping curve through the values, evenly spaced over seconds, back to the first.
AnimationCurve Loop(float seconds, std::initializer_list<float> values) {
    std::vector<engine::Keyframe> keys;
    const float step = seconds / static_cast<float>(values.size());
    float t = 0.0f;
    for (float v : values) {
        keys.push_back({t, v});
        t += step;
    }
    keys.push_back({seconds, *values.begin()});
    return AnimationCurve(std::move(keys));
}

std::shared_ptr<engine::AnimationClip> Clip(const char* name, float seconds) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName(name);
    clip->wrapMode = engine::WrapMode::Loop;
    clip->SetLength(seconds);
    return clip;
}

// At rest the tail hangs down the door and barely moves; waving it streams back and out
// from the window and flutters.
void AddClips(engine::Animation* animation) {
    auto idle = Clip("GhuthraIdle", 2.4f);
    idle->SetCurve("Tail", "localEulerAngles.x", Loop(2.4f, {-80.0f, -76.0f}));
    idle->SetCurve("Tail", "localEulerAngles.y", Loop(2.4f, {0.0f, 0.0f}));
    idle->SetCurve("Tail", "localEulerAngles.z", Loop(2.4f, {-3.0f, 3.0f}));
    animation->AddClip(idle, "GhuthraIdle");
    auto wave = Clip("Animated", 0.4f);
    wave->SetCurve("Tail", "localEulerAngles.x", Loop(0.4f, {-2.0f, -12.0f}));
    wave->SetCurve("Tail", "localEulerAngles.y", Loop(0.4f, {8.0f, 14.0f}));
    wave->SetCurve("Tail", "localEulerAngles.z", Loop(0.4f, {-16.0f, 16.0f, -16.0f, 16.0f}));
    animation->AddClip(wave, "Animated");
    animation->clip = idle;
    animation->playAutomatically = false;   // the cloth's own script blends the clips in
}

} // namespace

engine::GameObject* AddRaceCarGhutra(engine::GameObject* car) {
    if (!car) return nullptr;
    auto* ghutra = engine::GameObject::Create("Ghutra");
    ghutra->SetLayer(car->layer());
    ghutra->transform()->SetParent(car->transform(), false);
    ghutra->transform()->SetLocalPosition(kWindow);
    auto cloth = level_looks::Lit(kCloth);
    // The fold over the window's sill, and the tail hanging from it.
    level_looks::Shape(ghutra, "Fold", Vector3::zero(), level_looks::Box(Vector3(0.06f, 0.1f, 0.28f)), cloth);
    // The tail lies flat, reaching out from the window and back: streaming it shows its face
    // to the chase camera above, hanging its face to the cars behind.
    auto* tail = level_looks::Shape(ghutra, "Tail", Vector3(-0.02f, 0.0f, -0.1f),
                                    level_looks::Box(Vector3(kTailWidth, 0.02f, kTailLength),
                                                     Vector3(-kTailWidth * 0.5f, 0.0f, -kTailLength * 0.5f)),
                                    cloth);
    tail->transform()->SetLocalEulerAngles(Vector3(-80.0f, 0.0f, 0.0f));
    auto* animation = ghutra->AddComponent<engine::Animation>();
    AddClips(animation);
    ghutra->AddComponent<GhutraAnimation>()->anim = animation;
    return ghutra;
}

} // namespace content
