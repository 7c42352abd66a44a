#pragma once
// The trigger-driven buttons: one shared step turns the toolkit's click, hover, press and
// hold into a send when the button's trigger matches, and only while the button is enabled
// on an active object. Each button declares its own Trigger (same values) and send step.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Value.h"

namespace engine {
class UIBoxCollider;
}

class UIButtonTriggered : public engine::Behaviour {
public:
    // The target (the own object once the first send filled it in).
    engine::Ref<engine::GameObject> target;
    bool includeChildren = false;

    bool isHolded() const { return isHolded_; }
    // The send step, when enabled and active.
    void Send();

protected:
    // The trigger values every button shares: OnClick 0 .. OnHold 5.
    enum Kind { kOnClick = 0, kOnMouseOver = 1, kOnMouseOut = 2, kOnPress = 3, kOnRelease = 4, kOnHold = 5 };

    UIButtonTriggered();
    UIButtonTriggered(const UIButtonTriggered&) = default;

    virtual int triggerCode() const = 0;
    virtual void SendStep() = 0;
    engine::GameObject* Target();
    // functionName with arg to the target, or to every active object of its hierarchy.
    void SendNamed(const std::string& functionName, const engine::Value& arg);

    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void Fire(int kind);
    bool isHolded_ = false;
};

class UIButtonActivate : public UIButtonTriggered {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5 };
    Trigger trigger = Trigger::OnClick;
    std::vector<engine::Ref<engine::GameObject>> objects;
    bool activate = false;

protected:
    int triggerCode() const override { return static_cast<int>(trigger); }
    void SendStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class UIButtonEnable : public UIButtonTriggered {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5 };
    Trigger trigger = Trigger::OnClick;
    bool enable = false;

protected:
    int triggerCode() const override { return static_cast<int>(trigger); }
    void SendStep() override;
};

class UIButtonEnableUICamera : public UIButtonTriggered {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5 };
    Trigger trigger = Trigger::OnClick;
    std::string functionName;

protected:
    int triggerCode() const override { return static_cast<int>(trigger); }
    void SendStep() override;
};

class UIButtonMessageComponent : public UIButtonTriggered {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5 };
    Trigger trigger = Trigger::OnClick;
    std::string functionName;
    engine::Ref<engine::Component> parameter;

protected:
    int triggerCode() const override { return static_cast<int>(trigger); }
    void SendStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class UIButtonMessageObject : public UIButtonTriggered {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5 };
    Trigger trigger = Trigger::OnClick;
    std::string functionName;
    engine::Ref<engine::GameObject> parameter;

protected:
    int triggerCode() const override { return static_cast<int>(trigger); }
    void SendStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class UIButtonMessageParam : public UIButtonTriggered {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5 };
    Trigger trigger = Trigger::OnClick;
    std::string functionName;
    std::string parameter;

    // The button's collider, looked up once; other screens switch the button through it.
    engine::UIBoxCollider* collider();

protected:
    int triggerCode() const override { return static_cast<int>(trigger); }
    void SendStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::UIBoxCollider> collider_;
    bool colliderLooked_ = false;
};
