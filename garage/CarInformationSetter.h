#pragma once
// Shows the selected car's name and its three ratings.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class progressBarGUI;

class CarInformationSetter : public engine::Behaviour {
public:
    CarInformationSetter();

    engine::Ref<engine::UILabel> name;
    engine::Ref<progressBarGUI> handling;
    engine::Ref<progressBarGUI> topSpeed;
    engine::Ref<progressBarGUI> acceleration;
    engine::Ref<engine::GameObject> paintShop;

    // The carousel's forwarded selection.
    void OnSelectItem(engine::GameObject* car);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
};
