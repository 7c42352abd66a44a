#pragma once
// The garage's paint button: a click sends its message to the carousel's selected item; it
// follows the selected car, hidden for a car without paintable body and inviting otherwise.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIBoxCollider;
}
struct MessageArg;
class UIGridSelected;

class UIButtonSendMessageToGridSelected : public engine::Behaviour {
public:
    UIButtonSendMessageToGridSelected();
    UIButtonSendMessageToGridSelected(const UIButtonSendMessageToGridSelected&) = default;

    engine::Ref<UIGridSelected> grid;
    std::string function;
    // The last one created.
    static engine::Ref<UIButtonSendMessageToGridSelected> Instance;

    engine::UIBoxCollider* collider();
    // The car item now selected; items without a car catalogue entry are ignored.
    void OnSelectItem(engine::GameObject* item);

protected:
    void OnCreate() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnClick();
    void OnSelectItemMessage(MessageArg arg);
    engine::Ref<engine::UIBoxCollider> collider_;
    bool colliderLooked_ = false;
};
