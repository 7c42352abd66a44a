#pragma once
// Switches the current theme, at most once a second after the first second of the run,
// and relays the in-house language's pre-change event.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "inhouse/TabButtonsGroup.h"

namespace QVStandardExt::Theme {

class ThemeController : public engine::Behaviour {
public:
    engine::Ref<HUD::TabButtonsGroup> languageSelector;
    engine::Event<> onPreThemeChanged;
    engine::Event<> onPreLanguageChanged;
    float lastChangeTime = 0.0f;
    std::string nextThemeValue;

    // The stored controller; a new object "ThemeController" with one when there is none.
    static ThemeController* Instance();
    void changeTheme(const std::string& next);
    void OnScreenShotTaken() {}
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override { preChanged_.Reset(); }

private:
    engine::EventToken preChanged_;
};

} // namespace QVStandardExt::Theme
