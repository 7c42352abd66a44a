#pragma once
// A button registered in a group keyed by its group object: a click sends its message with
// the button to the group object and marks this button as the group's selected one.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIBoxCollider;
class UILabel;
}
class UITextureDynamic;

class UIRadioButton3 : public engine::Behaviour {
public:
    struct GroupEntry {
        engine::Ref<engine::GameObject> group;
        std::vector<engine::Ref<UIRadioButton3>> buttons;
    };

    UIRadioButton3();
    UIRadioButton3(const UIRadioButton3&) = default;

    engine::Ref<engine::UILabel> label;
    engine::Ref<UITextureDynamic> icon_active, icon_inactive;
    std::string function;
    engine::Ref<engine::GameObject> Group;
    // Buttons by their group object's instance id, for the whole run.
    static std::map<std::uint64_t, GroupEntry> groups;

    engine::UIBoxCollider* collider();
    // Selects button among this button's group, the others deselected.
    void Select(UIRadioButton3* button);
    void Select(bool state);
    // The live buttons of a group object (none for an unknown or destroyed one).
    static std::vector<UIRadioButton3*> GroupOf(const engine::GameObject* group);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnClick();
    static void DropDead();
    engine::Ref<engine::UIBoxCollider> collider_;
    bool colliderLooked_ = false;
    std::uint64_t groupId_ = 0;
};
