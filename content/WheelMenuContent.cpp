/*
 * Gives the wheel set-up window its look and places it in a scene, and adds the force-feedback
 * component to a car. The skin and the popup style are each built once, on first use, and handed
 * out by pointer. The popup style is derived from the skin, so asking for it builds the skin
 * first.
 */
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
    // Callers share this one static object: the pointer stays valid for the whole run, and a
    // change made through it shows in each window that uses the skin.
    static engine::GUISkin skin = [] {
        engine::GUISkin s = engine::GUISkin::Default();
        s.font = theme::FontOf(theme::LatinFontPath(), 14);
        // Fills seven states from three colours: focused looks like hover, and pressed looks like
        // switched on.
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
        // The theme's panel colour with its alpha forced to 1, which makes the window opaque.
        const engine::Color panel(C::kPanel.r, C::kPanel.g, C::kPanel.b, 1.0f);
        tint(s.window, panel, panel, panel);
        s.window.normal.textColor = s.window.onNormal.textColor = C::kText;
        s.window.padding.top = 3;   // the title on the window's top line, beside its toggle
        // Two lines of a wrapped caption stay inside one mapping row.
        s.label.fontSize = s.toggle.fontSize = 12;
        s.label.font = s.toggle.font = theme::FontOf(theme::LatinFontPath(), 12);
        s.button.fontSize = 13;
        s.button.font = theme::FontOf(theme::LatinFontPath(), 13);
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

engine::GUISkin* WheelSkin() { return ThemedSkin(); }

namespace {

// Works on a copy, so the skin's own window style keeps its colours.
engine::GUIStyle* PopupStyle() {
    static engine::GUIStyle style = [] {
        engine::GUIStyle s = ThemedSkin()->window;
        s.normal.backgroundColor = s.onNormal.backgroundColor = theme::Colours::kPanelLight;
        s.hover.backgroundColor = s.active.backgroundColor = theme::Colours::kPanelLight;
        return s;
    }();
    return &style;
}

} // namespace

engine::GameObject* AddWheelMenu() {
    // Both looks are static members, set before the component exists.
    WheelMenu::look = ThemedSkin();
    WheelMenu::popupLook = PopupStyle();
    auto* object = engine::GameObject::Create("WheelMenu");
    object->SetActive(false);   // the settings are in place before it starts
    auto* menu = object->AddComponent<WheelMenu>();
    menu->enableMenu = true;
    menu->showFFBTest = true;
    menu->showAtStartup = false;
    menu->showRawInput = false;
    // Activated only now, so the component starts with the four flags above already set.
    object->SetActive(true);
    return object;
}

// The car has to exist, as it is used without a check; the wheels are set after the component is
// added.
void AddFFBGenerator(engine::GameObject* car, engine::Transform* frontLeft, engine::Transform* frontRight) {
    auto* generator = car->AddComponent<FFBGenerator>();
    generator->wheelFrontLeft = frontLeft;
    generator->wheelFrontRight = frontRight;
}

} // namespace content
