/*
 * Sets the active state of its object from a preference or from the cached event list.
 */
#include "startup/RamadanEnabled.h"

#include "engine/PlayerPrefs.h"
#include "startup/RamadanManager.h"

void RamadanEnabled::OnCreate() { RegisterRoutine("_StartEventLogic", &RamadanEnabled::_StartEventLogic); }

// Decided on the first frame, once the scene has set the fields.
void RamadanEnabled::OnStart() { StartEventLogic(); }

void RamadanEnabled::StartEventLogic() {
    // Stopping first keeps repeated calls from leaving two runs at once.
    StopRoutine("_StartEventLogic");
    StartRoutine("_StartEventLogic");
}

engine::Routine RamadanEnabled::_StartEventLogic() {
    if (OnEvent.empty()) {
        // Without an event name, ApplyTo is not touched.
        gameObject()->SetActive(Enable == (engine::PlayerPrefs::GetInt("Ramadan", 0) != 0));
        co_return;
    }
    // Comparing with Enable inverts the test when it is false: a missing event then shows the
    // elements.
    const bool show = RamadanManager::HasEvent(OnEvent) == Enable;
    for (auto& element : ApplyTo)
        if (element) element->SetActive(show);
    gameObject()->SetActive(show);
    co_return;
}

void RamadanEnabled::PlayAnimation() {
    if (gameObject()->activeInHierarchy() && eventAnimation) eventAnimation->Play();
}
