#pragma once
// The tweens of the toolkit: local position, local scale, local rotation (Euler angles),
// colour (of a widget, else a light, else a renderer's material) and alpha (of a widget,
// else a panel), and an audio source's volume.
#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/ui/UITweener.h"

namespace engine {

class TweenPosition : public UITweener {
public:
    Vector3 from, to;
    Vector3 position() const;
    void SetPosition(Vector3 p);
    static TweenPosition* Begin(GameObject* go, float duration, Vector3 position);
protected:
    void OnUpdate(float f, bool finished) override { SetPosition(Vector3::LerpUnclamped(from, to, f)); }
};

class TweenScale : public UITweener {
public:
    Vector3 from = Vector3::one(), to = Vector3::one();
    bool updateTable = false;     // ask the table above to lay out again
    Vector3 scale() const;
    void SetScale(Vector3 s);
    static TweenScale* Begin(GameObject* go, float duration, Vector3 scale);
protected:
    void OnUpdate(float f, bool finished) override;
};

class TweenRotation : public UITweener {
public:
    Vector3 from, to;            // Euler angles
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    static TweenRotation* Begin(GameObject* go, float duration, Quaternion rotation);
protected:
    void OnUpdate(float f, bool finished) override;
};

class TweenColor : public UITweener {
public:
    Color from = Color::white(), to = Color::white();
    Color color() const;
    void SetColor(Color c);
    static TweenColor* Begin(GameObject* go, float duration, Color color);
protected:
    void OnUpdate(float f, bool finished) override { SetColor(Color::LerpUnclamped(from, to, f)); }
};

class TweenAlpha : public UITweener {
public:
    float from = 1.0f, to = 1.0f;
    float alpha() const;
    void SetAlpha(float a);
    static TweenAlpha* Begin(GameObject* go, float duration, float alpha);
protected:
    void OnUpdate(float f, bool finished) override { SetAlpha(Mathf::LerpUnclamped(from, to, f)); }
};

class TweenVolume : public UITweener {
public:
    float from = 0.0f, to = 1.0f;
    float volume() const;
    void SetVolume(float v);
    static TweenVolume* Begin(GameObject* go, float duration, float volume);
protected:
    void OnUpdate(float f, bool finished) override { SetVolume(Mathf::LerpUnclamped(from, to, f)); }
};

} // namespace engine
