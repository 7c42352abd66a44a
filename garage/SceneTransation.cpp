/*
 * Plays a closing or an opening clip, chosen by back_Anim, and tracks the one in progress through
 * currentState and animDir. OnFrame starts the clip when the wanted direction changes, moves it on
 * by hand while game time stands still, and handles its end. PlayClip is the single place that
 * sets currentState, on which speed and position depend.
 */
#include "garage/SceneTransation.h"

#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "session/GameSession.h"

bool SceneTransation::firstTime = true;

namespace {

float Now() { return engine::Time::realtimeSinceStartup(); }

} // namespace

SceneTransation::SceneTransation() {
    RegisterMessage("StartLoading", &SceneTransation::StartLoading);
}

engine::AnimationState* SceneTransation::State() const {
    return _animation && !currentState.empty() ? _animation->GetState(currentState) : nullptr;
}

float SceneTransation::speed() const {
    const engine::AnimationState* s = State();
    return s ? s->speed : 0.0f;
}

void SceneTransation::Setspeed(float value) {
    if (auto* s = State()) s->speed = value;
}

float SceneTransation::normalizedTime() const {
    const engine::AnimationState* s = State();
    return s ? s->normalizedTime() : 0.0f;
}

void SceneTransation::OnCreate() {
    _animation = GetComponent<engine::Animation>();
    if (!ShutterHintObject) {
        engine::GameObject* root = transform()->root()->gameObject();
        engine::GameObject* hint = ZDUtiles::findChildByName(root, "SceneTransation");
        ShutterHintObject = hint ? hint : engine::GameObject::Find("SceneTransation");
        // The search by name can find this very object, which must not be taken for its own hint.
        if (ShutterHintObject.get() == gameObject()) ShutterHintObject = nullptr;
    }
    // The hint survives creation only for the first shutter; the static flag is shared by later
    // ones.
    if (!firstTime) DestroyHint();
    firstTime = false;
    animFinished = false;
    lastRealTime = Now();
}

void SceneTransation::OnFrame() {
    // The initial -1 matches neither direction, so the first frame starts a clip.
    if (animDir != AnimDir()) {
        if (back_Anim) Play();
        else backAnim();
    }
    // At time scale 0 the clip is advanced by real time multiplied by its speed, so Pause still
    // holds it at speed 0.
    if (GameSession::timeScale() == 0.0f) {
        const float now = Now();
        Setposition(position() + (now - lastRealTime) * speed());
        lastRealTime = now;
    }
    if (State() && normalizedTime() >= 1.0f) {
        animFinished = true;
        // A finished closing clip leaves the shutter in place; only the opening one removes it.
        if (!back_Anim) DestroyRoot();
    }
}

void SceneTransation::PlayClip(const std::string& name) {
    if (!_animation) return;
    _animation->Play(name);
    currentState = name;
    // Rewinds a clip that was played before, so its old end is not taken for a new finish.
    if (auto* s = State()) s->SetTime(0.0f);
}

void SceneTransation::backAnim() {
    animFinished = false;
    animDir = AnimDir();
    PlayClip(finishAnim);
    lastRealTime = Now();
}

void SceneTransation::Play() {
    animDir = AnimDir();
    DestroyHint();
    PlayClip(startAnim);
    lastRealTime = Now();
}

void SceneTransation::Pause() { Setspeed(0.0f); }

void SceneTransation::DestroyRoot() { ShutterClass::DestroyRoot(); }

void SceneTransation::StartLoading() {
    LoadRootLevel();
    OnButtonsAnimationPlay();
}
