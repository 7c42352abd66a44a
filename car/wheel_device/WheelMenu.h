#pragma once
// The steering-wheel set-up, drawn in the immediate-mode GUI: the device chooser, "Set"
// (scan) and "Clear" for every slot, combined pedals, inversion and gain, "Save" to the
// device's mapping file, an optional force-feedback test panel and raw-input window, a
// notice when there is no wheel layer, and a confirmation pop-up. M opens and closes it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "car/wheel_device/GameOptions.h"
#include "engine/Behaviour.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {
class GUISkin;
class GUIStyle;
class UICamera;
}
class InputScan;
class WheelInput;

class WheelMenu : public engine::Behaviour {
public:
    // The look the window is drawn in (content gives it the theme's); null: the GUI's own.
    static engine::GUISkin* look;
    // The pop-up's window style, set apart from the window behind it; null: the skin's window.
    static engine::GUIStyle* popupLook;

    bool enableMenu = true;
    bool showAtStartup = false;
    bool showFFBTest = false;
    bool showRawInput = false;
    bool isEnabled = false;

    engine::Rect GridRect;
    int GridInt = 0, oldGridInt = 0;
    std::vector<std::string> GridEntrys{"Controller Setup", "Save"};
    int entrysCount = 2;
    engine::Rect ToggleRect{8, 0, 200, 20};
    engine::Vector2 StartSize{1024, 768};
    engine::Vector2 MenuSize{800, 600};
    std::shared_ptr<WheelInput> dinput;
    engine::Ref<InputScan> inputScan;
    engine::Rect failRect{10, 50, 600, 22};
    engine::Rect controllerRect{10, 50, 220, 22}, controllerPrevRect{240, 50, 100, 22}, controllerNextRect{350, 50, 100, 22};
    std::array<engine::Rect, 30> labelRect{}, inputRect1{}, inputRect2{};
    std::array<engine::Rect, 90> rawRect{};
    std::array<engine::Rect, 30> ffRect{};
    engine::Rect SettingsWindowRect;
    bool showPopupDialog = false;
    std::string message;
    bool bumpyRoad = false, slipperyRoad = false, damper = false, dirtRoad = false, springForce = false,
         airbourne = false, constForce = false;
    bool oldBumpyRoad = false, oldSlipperyRoad = false, oldDamper = false, oldDirtRoad = false,
         oldSpringForce = false, oldAirbourne = false, oldConstantForce = false;
    float force = 0.0f, oldForce = 0.0f;
    float led = 0.0f, oldLed = 0.0f;

private:
    std::vector<engine::Ref<engine::UICamera>> mouseTakenFrom_;   // event cameras the open window silenced

public:

    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool on) { isEnabled = on; }

    void SaveSetup();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnImmediateGui() override;
    void OnDestroyed() override;
    void OnAppFocus(bool focus) override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RectCalculation();
    void DrawMenuWindow();
    void ShowPopupDialog(int id);
    void DinputFail(int id);
    void RawInputWindow(int id);
    void SettingsWindow(int id);
    void InputMapping();
    void FFTest();
    void RawInput();
    void Row(int r, const char* caption, GameOptions::InputType slot, const std::string& opening, const std::string& value,
             bool setAndClear);
    void TakeMouse(bool take);
    void Effect(bool on, bool& old, void (*play)(WheelInput&, int), void (*stop)(WheelInput&, int));
};
