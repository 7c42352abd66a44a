/*
 * Plays one animation clip forwards or backwards as a shutter and reports when it reaches the end
 * it is moving towards. OnCreate finds or creates the clip's state; the other methods then steer
 * that state through its speed, time and weight. A speed of zero means paused, and the sign gives
 * the direction. While the game's time scale is zero, OnFrame moves the clip itself by real time.
 */
#include "garage/ShutterClass.h"

#include <algorithm>

#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "garage/LoadSceneOnAnimTime.h"
#include "session/GameSession.h"

// Shared by all shutters: the first one created keeps its hint, and later ones destroy theirs in
// OnCreate.
bool ShutterClass::firstTime = true;

namespace {

float Now() { return engine::Time::realtimeSinceStartup(); }

} // namespace

ShutterClass::ShutterClass() {
    RegisterMessage("StartLoading", &ShutterClass::StartLoading);
    RegisterMessage("OnButtonsAnimationPlay", &ShutterClass::OnButtonsAnimationPlay);
}

engine::Animation* ShutterClass::animation() {
    if (!_animation) _animation = GetComponent<engine::Animation>();
    return _animation.get();
}

// shutterState is a raw pointer into the animation, so it is handed out only while the animation
// reference is alive. Callers must test for null.
engine::AnimationState* ShutterClass::State() const { return _animation ? shutterState : nullptr; }

void ShutterClass::OnCreate() {
    if (!ShutterHintObject) {
        engine::GameObject* root = transform()->root()->gameObject();
        engine::GameObject* hint = ZDUtiles::findChildByName(root, "ShutterHint");
        ShutterHintObject = hint ? hint : engine::GameObject::Find("ShutterHint");
    }
    if (!firstTime) DestroyHint();
    firstTime = false;

    animFinished = false;
    if (engine::Animation* anim = animation(); anim && anim->clip) {
        const std::string& clipName = anim->clip->name();
        // The default clip may have no state under its own name yet; adding it makes the lookup on
        // the next line succeed.
        if (!anim->GetState(clipName)) anim->AddClip(anim->clip, clipName);
        shutterState = anim->GetState(clipName);
    }
    if (auto* s = State()) s->speed = animSpeed;
    lastRealTime = Now();
}

void ShutterClass::OnFrame() {
    engine::AnimationState* s = State();
    if (!s) return;
    if (GameSession::timeScale() == 0.0f) {
        const float now = Now();
        // Real seconds passed, times speed, are added to the clip time. At time 1.0 with speed -1,
        // a gap of 0.02 s gives 0.98; the clamp keeps the result inside the clip.
        s->SetTime(std::clamp(s->time() + (now - lastRealTime) * s->speed, 0.0f, s->length()));
        lastRealTime = now;
    }
    const float t = s->normalizedTime();
    // The start counts as an end only when playing backwards, and the last frame only when playing
    // forwards. A paused shutter has speed 0 and so never finishes here.
    if ((t <= 0.0f && s->speed < 0.0f) || (t >= 1.0f && s->speed > 0.0f)) {
        animFinished = true;
        if (!back_Anim) DestroyRoot();
    }
}

bool ShutterClass::isPaused() const {
    const engine::AnimationState* s = State();
    return s && s->speed == 0.0f;
}

void ShutterClass::SetisPaused(bool paused) {
    engine::AnimationState* s = State();
    // Pausing twice must not run the code below again, or lastSpeed would be overwritten with 0
    // and resuming would leave the shutter still.
    if (!s || paused == isPaused()) return;
    if (paused) {
        lastSpeed = s->speed;
        s->speed = 0.0f;
    } else {
        s->speed = lastSpeed;
    }
}

float ShutterClass::position() const {
    const engine::AnimationState* s = State();
    return s ? s->time() : 0.0f;
}

void ShutterClass::Setposition(float seconds) {
    if (auto* s = State()) s->SetTime(seconds);
}

void ShutterClass::backAnim() {
    animFinished = false;
    if (auto* s = State()) {
        s->speed = -animSpeed;
        // Reverse play has to begin at the clip's end; from the start, OnFrame would take it as
        // finished at once.
        s->SetNormalizedTime(1.0f);
        s->enabled = true;
        s->weight = 1.0f;
    }
    lastRealTime = Now();
}

void ShutterClass::Play() {
    DestroyHint();
    if (auto* s = State()) {
        s->enabled = true;
        s->weight = 1.0f;
        // Continues from the current place, for example where a drag left the clip, and only lifts
        // a negative time to 0.
        s->SetNormalizedTime(std::max(0.0f, s->normalizedTime()));
        s->speed = 1.0f;
    }
}

void ShutterClass::Pause() {
    if (auto* s = State()) {
        s->enabled = true;
        s->weight = 1.0f;
        s->speed = 0.0f;
    }
}

void ShutterClass::DestroyRoot() { engine::Destroy(transform()->root()->gameObject()); }

void ShutterClass::StartLoading() { LoadRootLevel(); }

bool ShutterClass::LoadRootLevel() {
    auto* loader = transform()->root()->gameObject()->GetComponent<LoadSceneOnAnimTime>();
    if (!loader) return false;
    loader->LoadTheLevel();
    // The shutter holds its pose once the load has been started; without a loader it keeps moving.
    SetisPaused(true);
    return true;
}

void ShutterClass::OnButtonsAnimationPlay() {
    engine::GameObject* buttons = engine::GameObject::Find("gamePlayButtones");
    if (!buttons) return;
    // Switching the object off and on runs its activation again, even if it was already active.
    buttons->SetActive(false);
    buttons->SetActive(true);
}

void ShutterClass::DestroyHint() {
    if (ShutterHintObject) engine::Destroy(ShutterHintObject.get());
    ShutterHintObject = nullptr;
}
