/*
 * Turns a cone hit count into a HUD message and times its removal. ProcessSpree picks the text,
 * Announce shows it and stamps lastTime, and OnFrame hides the label once kShowTime has passed
 * since that stamp.
 */
#include "race_view/challenges/ConeSpreeManager.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"

namespace {
const char* const kUsedLine =
    "================================================= is this used ============================================================= ";
}

void ConeSpreeManager::OnStart() {
    Debug::LogError(kUsedLine, this);
    ShowLabel(false);
}

void ConeSpreeManager::OnFrame() {
    if (coneSpreeLabel && engine::Time::time() - lastTime >= kShowTime) ShowLabel(false);
}

void ConeSpreeManager::ShowLabel(bool on) {
    // SetActive runs only on a change, so OnFrame can ask for hiding on every frame after the time
    // is up.
    if (coneSpreeLabel && coneSpreeLabel->gameObject()->activeSelf() != on) coneSpreeLabel->gameObject()->SetActive(on);
}

void ConeSpreeManager::ProcessSpree(int count) {
    Debug::LogError(kUsedLine, this);
    if (count == 3) Announce("Kill!ng SPREE!!!");
    else if (count == 2) Announce("Double Kill!!!");
    else if (count == 1 && !firstBlood) {
        firstBlood = true;
        Announce("First blood");
    }
}

void ConeSpreeManager::Announce(const char* text) {
    Debug::Log(text, this);
    if (coneSpreeLabel) {
        coneSpreeLabel->SetText(text);
        ShowLabel(true);
    }
    // Restarts the display time, so a newer message gets its full 3 s.
    lastTime = engine::Time::time();
}
