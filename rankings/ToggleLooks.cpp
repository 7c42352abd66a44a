/*
 * Switches a button's direct children on or off by name, so that one look shows at a time.
 */
#include "rankings/ToggleLooks.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

bool ToggleLooks::IsUnselectedLook(const std::string& name) {
    const auto at = name.find("_d");
    // "car_d" matches at 3 and 3 + 2 is its length, so it passes; "a_d_d" matches first at 1 and
    // fails.
    return at != std::string::npos && at + 2 == name.size();
}

void ToggleLooks::Show(engine::GameObject* button, bool selected) {
    if (!button) return;
    for (engine::Transform* child : button->transform()->children()) {
        auto* go = child->gameObject();
        go->SetActive(IsUnselectedLook(go->name()) ? !selected : selected);
    }
}
