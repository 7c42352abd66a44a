#pragma once
// Presses the motion stick's outline shell while the stick is held and releases it when the
// stick goes idle, so the outline brightens under the thumb and fades after it; sets the
// ring's labels in the player's language.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class WidgetControls;
class motionsStick;

namespace content {

class MotionStickHint : public engine::Behaviour {
public:
    engine::Ref<motionsStick> stick;
    engine::Ref<WidgetControls> shell;
    engine::Ref<engine::GameObject> hint;   // shown while the stick is switched on
    int labelSize = 18;
    bool held = false;

    void RemapReferences(const engine::ReferenceMap& map) override;

    // The translation key of a command's label.
    static std::string LabelKey(const std::string& command) { return "Stick_" + command; }

protected:
    void OnFrame() override;

private:
    void Localize();
    int shownLanguage_ = -1;
};

} // namespace content
