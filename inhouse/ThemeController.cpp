/*
 * Provides a single controller that switches the theme and sets the language selector to the
 * current language. Instance() creates it on demand and relies on OnCreate having stored the
 * reference by the time AddComponent returns.
 */
#include "inhouse/ThemeController.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasButton.h"
#include "inhouse/GraphicTheme.h"
#include "inhouse/Localization.h"

namespace QVStandardExt::Theme {
namespace {

engine::Ref<ThemeController>& Stored() {
    static engine::Ref<ThemeController> instance;
    return instance;
}

} // namespace

ThemeController* ThemeController::Instance() {
    if (!Stored()) engine::GameObject::Create("ThemeController")->AddComponent<ThemeController>();
    return Stored().get();
}

void ThemeController::OnCreate() { Stored() = this; }

void ThemeController::changeTheme(const std::string& next) {
    if (next == GraphicTheme::Current()) return;
    const float now = engine::Time::realtimeSinceStartup();
    // In the first second the theme is set without an event and without starting the wait between
    // changes.
    if (now < 1.0f) {
        GraphicTheme::SetCurrent(next);
        return;
    }
    // After a change at 5.0 s, a request at 5.8 s is dropped, not queued.
    if (now - lastChangeTime <= 1.0f) return;
    nextThemeValue = next;
    onPreThemeChanged.Raise();
    GraphicTheme::SetCurrent(nextThemeValue);
    lastChangeTime = now;
}

void ThemeController::OnActivated() {
    Localize::Localization* table = Localize::Localization::Instance();
    if (HUD::TabButtonsGroup* group = languageSelector.get()) {
        const int index = table->CurrentLanguageIndex();
        // Set as well because the group's InitButtons applies StartIndex and would otherwise
        // replace the index chosen here.
        group->StartIndex = index;
        group->SetIndex(index);
    }
    preChanged_ = table->OnPreLanguageChanged.Subscribe([this](Localize::LanguageCode) { onPreLanguageChanged.Raise(); });
}

void ThemeController::RemapReferences(const engine::ReferenceMap& map) { map.Remap(languageSelector); }

} // namespace QVStandardExt::Theme
