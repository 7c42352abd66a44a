/*
 * Builds the garage's eye and bats from plain glowing boxes and sets them moving with looping
 * clips made in code. Both are added as root objects. The clips move child parts found by name
 * under the object that has the Animation, while MummyEye and HalweenBats sit on the outer
 * objects.
 */
#include "content/SceneryGarage.h"

#include <memory>
#include <string>

#include "content/TestLevelLooks.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "world/PropAnimations.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
namespace looks = level_looks;

// The position is a world position even under a parent, so it is set after parenting. A null
// parent makes a root object.
GameObject* At(GameObject* parent, const std::string& name, Vector3 world) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetPosition(world);
    return g;
}

// The curve should end on the value it starts with, or the part jumps at each repeat.
std::shared_ptr<engine::AnimationClip> Loop(const std::string& name, float length, const std::string& path, const char* property,
                                            engine::AnimationCurve curve) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName(name);
    clip->SetLength(length);
    clip->wrapMode = engine::WrapMode::Loop;
    clip->SetCurve(path, property, std::move(curve));
    return clip;
}

void AddEye() {
    GameObject* eye = At(nullptr, "MummyEye", Vector3(-2.4f, 2.0f, -4.5f));
    looks::Shape(eye, "Ball", Vector3::zero(), looks::Box(Vector3(0.9f, 0.9f, 0.9f)), looks::Glow(Color(0.93f, 0.9f, 0.8f, 1.0f)));
    // The ball reaches 0.45 forward. The iris ends at 0.48 and the pupil at 0.495, so each shows
    // in front of the last.
    GameObject* iris = looks::Shape(eye, "Iris", Vector3(0.0f, 0.0f, 0.46f), looks::Box(Vector3(0.44f, 0.44f, 0.04f)),
                                    looks::Glow(Color(0.75f, 0.1f, 0.1f, 1.0f)));
    looks::Shape(iris, "Pupil", Vector3(0.0f, 0.0f, 0.02f), looks::Box(Vector3(0.2f, 0.2f, 0.03f)), looks::Glow(Color(0.05f, 0.05f, 0.05f, 1.0f)));
    // Its own blink, which plays only in the garages.
    auto* anim = eye->AddComponent<engine::Animation>();
    // Open until 3.7 s, down to 0.15 of its height at 3.85 s, open again at 4 s.
    anim->clip = Loop("blink", 4.0f, "Ball", "localScale.y",
                      engine::AnimationCurve({{0.0f, 1.0f}, {3.7f, 1.0f}, {3.85f, 0.15f}, {4.0f, 1.0f}}));
    eye->AddComponent<MummyEye>()->speed = 1.5f;
}

void AddBats() {
    GameObject* holder = At(nullptr, "HalloweenBats", Vector3(5.0f, 1.3f, 0.6f));
    // Inactive while it is being built, so that HalweenBats has its bats set before the holder is
    // switched on.
    holder->SetActive(false);
    GameObject* bats = At(holder, "Bats", holder->transform()->position());
    const Vector3 spots[4] = {{0.0f, 0.0f, 0.0f}, {0.8f, 0.4f, 0.5f}, {-0.7f, 0.3f, -0.6f}, {0.3f, -0.4f, -1.1f}};
    const Color black(0.08f, 0.06f, 0.1f, 1.0f);
    for (int i = 0; i < 4; ++i) {
        GameObject* bat = At(bats, "Bat" + std::to_string(i), holder->transform()->position() + spots[i]);
        looks::Shape(bat, "Body", Vector3::zero(), looks::Box(Vector3(0.14f, 0.14f, 0.22f)), looks::Glow(black));
        GameObject* wings = At(bat, "Wings", bat->transform()->position());
        looks::Shape(wings, "Left", Vector3(-0.25f, 0.05f, 0.0f), looks::Box(Vector3(0.36f, 0.03f, 0.18f)), looks::Glow(black));
        looks::Shape(wings, "Right", Vector3(0.25f, 0.05f, 0.0f), looks::Box(Vector3(0.36f, 0.03f, 0.18f)), looks::Glow(black));
        auto* flap = bat->AddComponent<engine::Animation>();
        // Scale -1 mirrors the wings from 0.05 above the body's centre to 0.05 below it. The
        // lengths differ, 0.3 to 0.45 s, so the bats fall out of step.
        flap->clip = Loop("flap", 0.3f + 0.05f * static_cast<float>(i), "Wings", "localScale.y",
                          engine::AnimationCurve({{0.0f, 1.0f}, {0.15f, -1.0f}, {0.3f, 1.0f}}));
    }
    holder->AddComponent<HalweenBats>()->bats = bats;
    holder->SetActive(true);
}

} // namespace

void AddGarageScenery() {
    AddEye();
    AddBats();
}

} // namespace content
