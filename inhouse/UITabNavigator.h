#pragma once
// Tab moves the selection to the selectable below (Shift+Tab: above), starting an input
// field's editing; with nothing there the first active selectable is selected.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class EventSystem;
}

namespace QVStandardExt::HUD {

class UITabNavigator : public engine::Behaviour {
public:
    engine::Ref<engine::EventSystem> system;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    bool loggedMissing_ = false;
};

} // namespace QVStandardExt::HUD
