#pragma once
// The plate screen: the code and number fields write the player's plate at every keystroke
// onto every plate button of the scene; confirm stores both and leaves the screen.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class NumberPlateClass;

class NumberPlateSetter : public engine::Behaviour {
public:
    static std::string player_number_plate();   // "car_numberplate", default "DRIFT"
    static std::string player_code_plate();     // "car_codeplate", default ""
    static std::string player_Area_plate();     // "car_areaplate", default the config's plate

    engine::Ref<engine::UILabel> numberLabel;   // the labels of the two input fields
    engine::Ref<engine::UILabel> codeLabel;
    std::vector<engine::Ref<NumberPlateClass>> npcs;

    NumberPlateSetter();
    void OnNumberInputChanged();
    void OnCodeInputChanged();
    void UpdateNumberPlate();
    // The text typed into the field the label shows (without its caret), else the label's.
    static std::string FieldText(const engine::UILabel* label);

protected:
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void CollectPlates();
    void ShowOnPlates(const std::string& labelName, const std::string& text);
};
