/*
 * Fills the gaps in the stored preferences and then brings the garage menu up to date. Names and
 * car are replaced only when empty, and the control type only when empty or tilt, so a second run
 * keeps what the player chose. The random generator is seeded first because the server name draws
 * from it.
 */
#include "menus/Tolmek_mainMenu_init.h"

#include "core/MessageArg.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "menus/Tolmek_controllerDetector.h"
#include "replay/ObjectActions.h"
#include "ui/UILocalize2.h"
#include "ui/UIRadioButton.h"

namespace {
bool TiltOrNone(const std::string& type) { return type.empty() || type == "Accelerometer"; }
}

std::string Tolmek_mainMenu_init::FallbackControlType() {
    // The desktop keeps its keyboard scheme; a phone takes the server's default.
    if (!engine::Application::isMobilePlatform()) return "Keyboard";
    // The server's value passes the same test as the stored one, so tilt can't come back through
    // it: "Accelerometer" gives "Joypad", while "Joystick" is kept.
    const std::string server = Tolmek_controllerDetector::DefaultControlType;
    return TiltOrNone(server) ? "Joypad" : server;
}

void Tolmek_mainMenu_init::OnStart() {
    engine::Random::InitState(engine::WallClock::Now().millisecond);
    if (PlayerPrefsWrapper::GetString("playerName").empty()) PlayerPrefsWrapper::SetString("playerName", "player");
    if (PlayerPrefsWrapper::GetString("serverName").empty())
        PlayerPrefsWrapper::SetString("serverName", "server_" + std::to_string(engine::Random::Range(0, 100)));
    for (auto* label : engine::FindObjectsOfType<UILocalize2>())
        label->gameObject()->SendMessage("OnLocalize", engine::SendMessageOptions::DontRequireReceiver);
    std::string car = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    // The default passed to GetString covers a missing key; this covers a key stored with an empty
    // value, which would otherwise produce the bare key "_locked_status" below.
    if (car.empty()) {
        car = CreateCarAction::defaultCar;
        PlayerPrefsWrapper::SetString("car_body_model", car);
    }
    PlayerPrefsWrapper::SetString(car + "_locked_status", "false");
    if (TiltOrNone(PlayerPrefsWrapper::GetString("ControlType"))) PlayerPrefsWrapper::SetString("ControlType", FallbackControlType());
    // The flag governs only the tab; the profile is put in order either way.
    if (!enableSingleButton) return;
    if (auto* single = engine::GameObject::Find("Button(single)"))
        if (auto* radio = single->GetComponent<UIRadioButton>()) radio->Activate(MessageArg{});
}
