/*
 * Counts down in steps of about a second and presses the dialog's button at zero.
 */
#include "ui/NoFuelMessage.h"

#include "engine/NumberText.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "ui/MessageButton.h"

void NoFuelMessage::OnStart() { ShowRemaining(); }

void NoFuelMessage::OnFrame() {
    elapsed += engine::Time::deltaTime();
    if (elapsed <= 1.0f) return;
    // Resetting to zero drops the excess, so each step lasts slightly over a second. From 15, the
    // fifteenth step reaches 0.
    elapsed = 0.0f;
    remaining -= 1.0f;
    if (remaining <= 0.0f) {
        engine::Ref<NoFuelMessage> self(this);
        if (Button) Button->OnPress(true);
        // The press may have destroyed this component; otherwise it stops counting.
        if (!self) return;
        SetEnabled(false);
        if (timerLabel) timerLabel->SetText("0");
        return;
    }
    ShowRemaining();
}

void NoFuelMessage::ShowRemaining() {
    if (timerLabel) timerLabel->SetText(engine::NumberText::FormatFixed(remaining, 0));
}

void NoFuelMessage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(timerLabel);
    map.Remap(Button);
}
