#pragma once
// The in-house tweeners over canvas values: anchored position, anchors, canvas-group
// alpha, local pose of a rect object or any object, and an audio-mixer parameter. Each
// takes its target from its own object the first time it needs it; a missing target is
// logged once and the value left alone.
#include <memory>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "inhouse/InhouseUITweener.h"

namespace engine {
class AudioMixer;
class CanvasGroup;
class RectTransform;
class Transform;
}

namespace QVStandardExt {

// Logs "<tweener> has no <target> to animate" once per tweener.
class TweenTargetLog {
public:
    void Missing(const engine::Object* tweener, const char* tweenerName, const char* targetName);

private:
    bool logged_ = false;
};

class TweenAnchoredPosition : public UITweener {
public:
    engine::Vector2 from, to;
    engine::Ref<engine::RectTransform> mTrans;

    static TweenAnchoredPosition* Begin(engine::GameObject* object, float duration, engine::Vector2 pos);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    friend class TweenLocalARS;
    engine::RectTransform* Target();
    TweenTargetLog log_;
};

class TweenAnchorMaxMin : public UITweener {
public:
    engine::Vector2 from1, from2, to1, to2;
    engine::Ref<engine::RectTransform> mTrans;

    static TweenAnchorMaxMin* Begin(engine::GameObject* object, float duration, engine::Vector2 pos1, engine::Vector2 pos2);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::RectTransform* Target();
    TweenTargetLog log_;
};

class TweenCanvasAlpha : public UITweener {
public:
    float from = 1.0f, to = 1.0f;
    engine::Ref<engine::RectTransform> mTrans;
    engine::Ref<engine::CanvasGroup> mCanvasGroup;

    static TweenCanvasAlpha* Begin(engine::GameObject* object, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::CanvasGroup* Target();
    TweenTargetLog log_;
};

class TweenLocalARS : public UITweener {
public:
    engine::Vector3 fromP, toP;
    engine::Quaternion fromR = engine::Quaternion::identity(), toR = engine::Quaternion::identity();
    engine::Vector3 fromS = engine::Vector3::one(), toS = engine::Vector3::one();
    bool posEnabled = false, rotEnabled = false, scaleEnabled = false;
    engine::Ref<engine::RectTransform> mTrans;

    static TweenLocalARS* Begin(engine::GameObject* object, float duration, engine::Vector3 pos, engine::Quaternion rot,
                                engine::Vector3 scale, bool posEnabled, bool rotEnabled, bool scaleEnabled);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::RectTransform* Target();
    TweenTargetLog log_;
};

class TweenLocalPRS : public UITweener {
public:
    engine::Vector3 fromP, toP;
    engine::Quaternion fromR = engine::Quaternion::identity(), toR = engine::Quaternion::identity();
    engine::Vector3 fromS = engine::Vector3::one(), toS = engine::Vector3::one();
    engine::Transform* mTrans = nullptr;

    static TweenLocalPRS* Begin(engine::GameObject* object, float duration, engine::Vector3 pos, engine::Quaternion rot,
                                engine::Vector3 scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenMixerVolume : public UITweener {
public:
    float from = 0.0f, to = 1.0f;
    std::shared_ptr<engine::AudioMixer> mAudioMixer;
    std::string mValueName;

    // The parameter's value; without a mixer (logged) or without that parameter the
    // tweener disables itself and 0 is read.
    float volume();
    void SetVolume(float value);

    static TweenMixerVolume* Begin(engine::GameObject* object, std::shared_ptr<engine::AudioMixer> mixer,
                                   const std::string& valueName, float duration, float targetVolume);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

} // namespace QVStandardExt
