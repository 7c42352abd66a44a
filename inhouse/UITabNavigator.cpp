/*
 * Polls the Tab key each frame and moves the event system's selection from the current selectable
 * to a neighbour. The event system is fetched once at start, and a press does nothing unless the
 * selected object carries a selectable.
 */
#include "inhouse/UITabNavigator.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/canvas/CanvasInputField.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Selectable.h"

namespace QVStandardExt::HUD {

void UITabNavigator::OnStart() { system = engine::Ref<engine::EventSystem>(engine::EventSystem::current()); }

void UITabNavigator::OnFrame() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Tab)) return;
    if (!system) {
        // The flag keeps the error to one entry, however often Tab is pressed.
        if (!loggedMissing_) {
            loggedMissing_ = true;
            engine::Logger::LogError("UITabNavigator has no EventSystem", this);
        }
        return;
    }
    engine::GameObject* selected = system->selectedObject();
    auto* current = selected ? selected->GetComponent<engine::Selectable>() : nullptr;
    if (!current) return;
    const bool shift = engine::Input::GetKey(engine::KeyCode::LeftShift) || engine::Input::GetKey(engine::KeyCode::RightShift);
    engine::Selectable* next = shift ? current->FindAbove() : current->FindBelow();
    if (next) {
        if (auto* field = next->GetComponent<engine::CanvasInputField>()) field->OnPointerClick(engine::PointerEvent{});
    } else if (!engine::Selectable::AllActive().empty()) {
        // Serves both directions, so Shift+Tab at the topmost selectable also lands on the front
        // entry, not on the last.
        next = engine::Selectable::AllActive().front();
    }
    if (next) system->SetSelectedObject(next->gameObject());
}

} // namespace QVStandardExt::HUD
