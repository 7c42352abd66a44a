/*
 * Moves canvas values, local poses and a mixer parameter from where they are now to a given end.
 * Each Begin gets a restarted component from UITweener::Begin, records the live value as the
 * start, stores the end and calls FinishIfInstant. From then on the base class hands OnUpdate an
 * eased factor, which blends start and end into the target. End values and options must be stored
 * before FinishIfInstant, because with a duration of zero or less it runs OnUpdate at once.
 */
#include "inhouse/InhouseTweens.h"

#include <string>

#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/audio/AudioMixer.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"

namespace QVStandardExt {
namespace {

// Asks the owner again for as long as the reference is empty, so a component added later is still
// found. Callers must test for null and skip their write.
template <class T>
T* Cached(engine::Ref<T>& ref, const engine::Component& owner, TweenTargetLog& log, const char* tweener, const char* target) {
    if (!ref) ref = engine::Ref<T>(owner.GetComponent<T>());
    if (!ref) log.Missing(&owner, tweener, target);
    return ref.get();
}

// The factor is not clamped: 1 gives b, and a curve that overshoots to 1.2 carries a move from 0
// to 10 on to 12.
engine::Vector2 Lerp2(engine::Vector2 a, engine::Vector2 b, float f) { return a * (1.0f - f) + b * f; }
engine::Vector3 Lerp3(engine::Vector3 a, engine::Vector3 b, float f) { return a * (1.0f - f) + b * f; }

} // namespace

// Begin does not reset the flag, so a reused tweener stays silent after its first report, even if
// OnUpdate misses the target on each frame.
void TweenTargetLog::Missing(const engine::Object* tweener, const char* tweenerName, const char* targetName) {
    if (logged_) return;
    logged_ = true;
    engine::Logger::LogError(std::string(tweenerName) + " has no " + targetName + " to animate", tweener);
}

// --- anchored position

engine::RectTransform* TweenAnchoredPosition::Target() {
    return Cached(mTrans, *this, log_, "TweenAnchoredPosition", "RectTransform");
}

TweenAnchoredPosition* TweenAnchoredPosition::Begin(engine::GameObject* object, float duration, engine::Vector2 pos) {
    auto* comp = UITweener::Begin<TweenAnchoredPosition>(object, duration);
    if (!comp) return nullptr;
    // Starting from the live value lets a new tween take over in mid-move without a jump; with no
    // target, from keeps its previous value.
    if (auto* rt = comp->Target()) comp->from = rt->anchoredPosition;
    comp->to = pos;
    comp->FinishIfInstant();
    return comp;
}

void TweenAnchoredPosition::OnUpdate(float factor, bool) {
    if (auto* rt = Target()) rt->anchoredPosition = Lerp2(from, to, factor);
}

// --- anchors

engine::RectTransform* TweenAnchorMaxMin::Target() { return Cached(mTrans, *this, log_, "TweenAnchorMaxMin", "RectTransform"); }

TweenAnchorMaxMin* TweenAnchorMaxMin::Begin(engine::GameObject* object, float duration, engine::Vector2 pos1,
                                            engine::Vector2 pos2) {
    auto* comp = UITweener::Begin<TweenAnchorMaxMin>(object, duration);
    if (!comp) return nullptr;
    if (auto* rt = comp->Target()) {
        comp->from1 = rt->anchorMin;
        comp->from2 = rt->anchorMax;
    }
    comp->to1 = pos1;
    comp->to2 = pos2;
    comp->FinishIfInstant();
    return comp;
}

void TweenAnchorMaxMin::OnUpdate(float factor, bool) {
    if (auto* rt = Target()) {
        rt->anchorMin = Lerp2(from1, to1, factor);
        rt->anchorMax = Lerp2(from2, to2, factor);
    }
}

// --- canvas alpha

engine::CanvasGroup* TweenCanvasAlpha::Target() {
    if (!mTrans) mTrans = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    return Cached(mCanvasGroup, *this, log_, "TweenCanvasAlpha", "CanvasGroup");
}

TweenCanvasAlpha* TweenCanvasAlpha::Begin(engine::GameObject* object, float duration, float alpha) {
    auto* comp = UITweener::Begin<TweenCanvasAlpha>(object, duration);
    if (!comp) return nullptr;
    if (auto* group = comp->Target()) comp->from = group->alpha;
    comp->to = alpha;
    comp->FinishIfInstant();
    return comp;
}

void TweenCanvasAlpha::OnUpdate(float factor, bool) {
    // Clamped here, so an overshooting curve cannot take alpha past its ends: a factor of 1.2
    // between 0.2 and 0.8 writes 0.8.
    if (auto* group = Target()) group->alpha = from + engine::Mathf::Clamp01(factor) * (to - from);
}

// --- local pose of a rect object

engine::RectTransform* TweenLocalARS::Target() { return Cached(mTrans, *this, log_, "TweenLocalARS", "RectTransform"); }

TweenLocalARS* TweenLocalARS::Begin(engine::GameObject* object, float duration, engine::Vector3 pos, engine::Quaternion rot,
                                    engine::Vector3 scale, bool posEnabled, bool rotEnabled, bool scaleEnabled) {
    auto* comp = UITweener::Begin<TweenLocalARS>(object, duration);
    if (!comp) return nullptr;
    // The anchored position has no depth, so z starts at 0 and OnUpdate drops the z of pos.
    if (auto* rt = comp->Target()) comp->fromP = engine::Vector3(rt->anchoredPosition.x, rt->anchoredPosition.y, 0.0f);
    comp->fromR = object->transform()->localRotation();
    comp->fromS = object->transform()->localScale();
    comp->toP = pos;
    comp->toR = rot;
    comp->toS = scale;
    // Set before FinishIfInstant, or a reused component would apply an instant pose with the
    // switches of its last run.
    comp->posEnabled = posEnabled;
    comp->rotEnabled = rotEnabled;
    comp->scaleEnabled = scaleEnabled;
    comp->FinishIfInstant();
    return comp;
}

void TweenLocalARS::OnUpdate(float factor, bool) {
    auto* rt = Target();
    // Without a RectTransform, rotation and scale are skipped too, although they are written
    // through transform().
    if (!rt) return;
    if (posEnabled) {
        const engine::Vector3 p = Lerp3(fromP, toP, factor);
        rt->anchoredPosition = engine::Vector2(p.x, p.y);
    }
    if (rotEnabled) transform()->SetLocalRotation(engine::Quaternion::Slerp(fromR, toR, factor));
    if (scaleEnabled) transform()->SetLocalScale(Lerp3(fromS, toS, factor));
}

// --- local pose of any object

TweenLocalPRS* TweenLocalPRS::Begin(engine::GameObject* object, float duration, engine::Vector3 pos, engine::Quaternion rot,
                                    engine::Vector3 scale) {
    auto* comp = UITweener::Begin<TweenLocalPRS>(object, duration);
    if (!comp) return nullptr;
    engine::Transform* t = object->transform();
    comp->fromP = t->localPosition();
    comp->fromR = t->localRotation();
    comp->fromS = t->localScale();
    comp->toP = pos;
    comp->toR = rot;
    comp->toS = scale;
    comp->FinishIfInstant();
    return comp;
}

void TweenLocalPRS::OnUpdate(float factor, bool) {
    // Kept from the first update on. Position, rotation and scale are all written on each update,
    // so other changes to the local pose are overwritten while the tween runs.
    if (!mTrans) mTrans = transform();
    mTrans->SetLocalPosition(Lerp3(fromP, toP, factor));
    mTrans->SetLocalRotation(engine::Quaternion::Slerp(fromR, toR, factor));
    mTrans->SetLocalScale(Lerp3(fromS, toS, factor));
}

// --- mixer parameter

float TweenMixerVolume::volume() {
    if (!mAudioMixer) {
        engine::Logger::LogError("TweenMixerVolume needs an AudioMixer to work with", this);
        SetEnabled(false);
        return 0.0f;
    }
    float value = 0.0f;
    if (!mAudioMixer->GetFloat(mValueName, value)) {
        SetEnabled(false);
        return 0.0f;
    }
    return value;
}

void TweenMixerVolume::SetVolume(float value) {
    if (mAudioMixer) mAudioMixer->SetFloat(mValueName, value);
}

TweenMixerVolume* TweenMixerVolume::Begin(engine::GameObject* object, std::shared_ptr<engine::AudioMixer> mixer,
                                          const std::string& valueName, float duration, float targetVolume) {
    auto* comp = UITweener::Begin<TweenMixerVolume>(object, duration);
    if (!comp) return nullptr;
    // Mixer and name go in first because volume() reads through them. If that read fails, from
    // becomes 0 and the returned component is already disabled.
    comp->mAudioMixer = std::move(mixer);
    comp->mValueName = valueName;
    comp->from = comp->volume();
    comp->to = targetVolume;
    comp->FinishIfInstant();
    return comp;
}

void TweenMixerVolume::OnUpdate(float factor, bool) {
    if (!mAudioMixer) {
        volume();   // logs and disables
        return;
    }
    // Blends the raw parameter value in a straight line: from -80 to 0, a factor of 0.25 writes
    // -60.
    SetVolume(from * (1.0f - factor) + to * factor);
}

} // namespace QVStandardExt
