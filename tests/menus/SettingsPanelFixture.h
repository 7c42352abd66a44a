#pragma once
// A settings panel on a small hand-made screen: the six control-type buttons, the nine check
// boxes, the ten sliders, each wired to the panel as the screens wire them.
#include <string>

#include "MenusFixture.h"

namespace engine {
class UISlider;
}
class Tolmek_controllerDetector;
class UICheckboxDynamic;
class UIRadioButton;

class SettingsPanelFixture : public MenusFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the panel inactive; Open() activates it.
    void Build(bool inGame = false);
    void Open();
    static bool Ticked(UICheckboxDynamic* box);

    engine::GameObject* root = nullptr;
    Tolmek_controllerDetector* panel = nullptr;

private:
    UICheckboxDynamic* Box(const std::string& name, const std::string& message, const std::string& key = "");
    engine::UISlider* Slider(const std::string& name, const std::string& message);
    UIRadioButton* Radio(const std::string& name);
};
