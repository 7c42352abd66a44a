// The fake wheel of --fake-wheel: one scripted device steered and pedalled with the mouse,
// and a line at the bottom of the screen with the forces the game sends it.
#include <algorithm>
#include <memory>
#include <string>

#include "content/WheelMenuContent.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/GUI.h"
#include "platform/FakeWheelLibrary.h"

namespace content {

namespace {

constexpr std::size_t kFakeWheelYAxis = 264;   // the pedal the car brakes with under the default map
constexpr std::size_t kFakeWheelZRot = 216;    // the pedal it accelerates with

platform::FakeWheelLibrary& TheFakeWheel() {
    static platform::FakeWheelLibrary fake;
    return fake;
}

class FakeWheelDriver : public engine::Behaviour {
protected:
    void OnFrame() override {
        platform::FakeWheelLibrary& fake = TheFakeWheel();
        if (fake.devices.empty()) return;
        platform::FakeWheelLibrary::Device& wheel = fake.devices[0];
        const float width = static_cast<float>(std::max(1, engine::Screen::width()));
        const float share = std::clamp(engine::Input::mousePosition().x / width, 0.0f, 1.0f);
        wheel.SetX(static_cast<std::int32_t>(share * 65535.0f) - 32768);
        wheel.SetInt(kFakeWheelZRot, engine::Input::GetMouseButton(0) ? -32768 : 32767);
        wheel.SetInt(kFakeWheelYAxis, engine::Input::GetMouseButton(1) ? -32768 : 32767);
        // Only the last force of each kind is shown: the record is emptied every frame.
        if (fake.CountOf("PlayConstantForce")) force_ = fake.LastArg("PlayConstantForce");
        if (fake.CountOf("PlaySpringForce")) spring_ = fake.LastArg("PlaySpringForce", 2);
        fake.ClearCalls();
    }

    void OnImmediateGui() override {
        const std::string line = "Virtual Wheel  constant force " + std::to_string(force_) + "  spring " + std::to_string(spring_);
        const float y = static_cast<float>(engine::Screen::height()) - 24.0f;
        engine::GUISkin* previous = engine::GUI::skin;
        engine::GUI::skin = WheelSkin();
        engine::GUI::Label(engine::Rect(8, y, 420, 22), engine::GUIContent(line));
        engine::GUI::skin = previous;
    }

private:
    int force_ = 0;
    int spring_ = 0;
};

} // namespace

void InstallFakeWheel() {
    platform::FakeWheelLibrary& fake = TheFakeWheel();
    fake.devices.assign(1, platform::FakeWheelLibrary::Device{});
    fake.devices[0].SetInt(kFakeWheelZRot, 32767);
    fake.devices[0].SetInt(kFakeWheelYAxis, 32767);
    fake.Install();
    auto* driver = engine::GameObject::Create("FakeWheel");
    engine::DontDestroyOnLoad(driver);
    driver->AddComponent<FakeWheelDriver>();
}

} // namespace content
