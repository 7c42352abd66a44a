#include "content/WheelMenuContent.h"

#include "car/wheel_device/FFBGenerator.h"
#include "car/wheel_device/WheelMenu.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/GUIStyle.h"

namespace content {

namespace {

// The immediate-mode default look in the theme's font and colours.
engine::GUISkin* ThemedSkin() {
    static engine::GUISkin skin = [] {
        engine::GUISkin s = engine::GUISkin::Default();
        s.font = theme::FontOf(theme::LatinFontPath(), 14);
        auto tint = [](engine::GUIStyle& style, engine::Color normal, engine::Color hover, engine::Color on) {
            style.normal.backgroundColor = normal;
            style.hover.backgroundColor = hover;
            style.focused.backgroundColor = hover;
            style.active.backgroundColor = on;
            style.onNormal.backgroundColor = on;
            style.onHover.backgroundColor = on;
            style.onActive.backgroundColor = on;
        };
        using C = theme::Colours;
        tint(s.window, C::kPanel, C::kPanel, C::kPanel);
        s.window.normal.textColor = s.window.onNormal.textColor = C::kText;
        tint(s.button, C::kSecondary, C::kSecondaryHover, C::kSecondaryPressed);
        tint(s.toggle, C::kPanelLight, C::kSecondaryHover, C::kAccent);
        tint(s.horizontalSlider, C::kPanelLight, C::kPanelLight, C::kPanelLight);
        tint(s.horizontalSliderThumb, C::kAccent, C::kAccentHover, C::kAccentPressed);
        s.label.normal.textColor = C::kText;
        return s;
    }();
    return &skin;
}

} // namespace

engine::GameObject* AddWheelMenu() {
    WheelMenu::look = ThemedSkin();
    auto* object = engine::GameObject::Create("WheelMenu");
    auto* menu = object->AddComponent<WheelMenu>();
    menu->enableMenu = true;
    menu->showFFBTest = true;
    menu->showAtStartup = false;
    menu->showRawInput = false;
    return object;
}

void AddFFBGenerator(engine::GameObject* car, engine::Transform* frontLeft, engine::Transform* frontRight) {
    auto* generator = car->AddComponent<FFBGenerator>();
    generator->wheelFrontLeft = frontLeft;
    generator->wheelFrontRight = frontRight;
}

} // namespace content
