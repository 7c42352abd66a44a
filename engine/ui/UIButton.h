#pragma once
// Buttons: colour states of a target widget (normal, hover, pressed, disabled), a sound
// on an event, a message on an event, scale and offset feedback, and sprite states.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Vector3.h"

namespace engine {

class AudioClip;
class UISprite;

// Tints tweenTarget (its own object when unset) on hover and press.
class UIButtonColor : public Behaviour {
public:
    UIButtonColor();
    UIButtonColor(const UIButtonColor& o) = default;

    Ref<GameObject> tweenTarget;
    Color hover{0.88235f, 0.78431f, 0.58823f, 1.0f};
    Color pressed{0.72156f, 0.63921f, 0.47843f, 1.0f};
    float duration = 0.2f;

    Color defaultColor();
    void SetDefaultColor(Color c) { Init(); default_ = c; }
    virtual void OnHover(bool isOver);
    virtual void OnPress(bool isPressed);
    void RemapReferences(const ReferenceMap& map) override;

protected:
    void OnStart() override { Init(); }
    void OnDeactivated() override;
    void Init();
    void TweenTo(Color c);
    bool inited_ = false;
    bool highlighted_ = false;
    Color default_ = Color::white();
};

// Adds the disabled state: a button whose box is disabled shows disabledColor.
class UIButton : public UIButtonColor {
public:
    Color disabledColor = Color::grey();
    bool isEnabled() const;
    void SetIsEnabled(bool enabled);
    void UpdateColor(bool shouldBeEnabled, bool immediate);
    void OnHover(bool isOver) override;
    void OnPress(bool isPressed) override;
protected:
    void OnActivated() override;
};

enum class UIButtonTrigger { OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease, OnDoubleClick };

class UIButtonSound : public Behaviour {
public:
    UIButtonSound();
    UIButtonSound(const UIButtonSound& o) = default;
    std::shared_ptr<AudioClip> audioClip;
    UIButtonTrigger trigger = UIButtonTrigger::OnClick;
    float volume = 1.0f;
    float pitch = 1.0f;
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
private:
    void Play();
};

// Sends functionName to target (its own object when unset) on the trigger.
class UIButtonMessage : public Behaviour {
public:
    UIButtonMessage();
    UIButtonMessage(const UIButtonMessage& o) = default;
    Ref<GameObject> target;
    std::string functionName;
    UIButtonTrigger trigger = UIButtonTrigger::OnClick;
    bool includeChildren = false;
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnClick();
    void OnDoubleClick();
    void RemapReferences(const ReferenceMap& map) override;
private:
    void Send();
};

// Scales tweenTarget on hover and press.
class UIButtonScale : public Behaviour {
public:
    UIButtonScale();
    UIButtonScale(const UIButtonScale& o) = default;
    Ref<Transform> tweenTarget;
    Vector3 hover{1.1f, 1.1f, 1.1f};
    Vector3 pressed{1.05f, 1.05f, 1.05f};
    float duration = 0.2f;
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
protected:
    void OnStart() override { Init(); }
private:
    void Init();
    bool inited_ = false;
    bool highlighted_ = false;
    Vector3 scale_;
};

// Moves tweenTarget on hover and press.
class UIButtonOffset : public Behaviour {
public:
    UIButtonOffset();
    UIButtonOffset(const UIButtonOffset& o) = default;
    Ref<Transform> tweenTarget;
    Vector3 hover;
    Vector3 pressed{2.0f, -2.0f, 0.0f};
    float duration = 0.2f;
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
protected:
    void OnStart() override { Init(); }
private:
    void Init();
    bool inited_ = false;
    bool highlighted_ = false;
    Vector3 pos_;
};

// Shows one of four sprites of an atlas by state.
class UIImageButton : public Behaviour {
public:
    UIImageButton();
    UIImageButton(const UIImageButton& o) = default;
    Ref<UISprite> target;
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;
    bool isEnabled() const;
    void SetIsEnabled(bool enabled);
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void UpdateImage();
protected:
    void OnActivated() override { UpdateImage(); }
};

} // namespace engine
