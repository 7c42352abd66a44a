#pragma once
// A button of the graphics-quality chooser: a click tells its group object "ChangeQualityTo"
// with the button; the chooser switches it on or off and marks the selected one.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIBoxCollider;
class UILabel;
}
class UITextureDynamic;

class UIRadioButton2 : public engine::Behaviour {
public:
    UIRadioButton2();
    UIRadioButton2(const UIRadioButton2&) = default;

    engine::Ref<engine::UILabel> label;
    engine::Ref<UITextureDynamic> icon_active, icon_inactive, icon_selected;
    engine::Ref<engine::GameObject> Group;

    // The button's collider, looked up once.
    engine::UIBoxCollider* collider();
    void SetActive(bool active);
    void Select(bool state);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnClick();
    engine::Ref<engine::UIBoxCollider> collider_;
    bool colliderLooked_ = false;
};
