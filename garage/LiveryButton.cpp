/*
 * Ties one button to a livery: Setup keeps the pointer and picks a caption, Highlight stores the
 * livery as its car's selection and brings the radio button, the lock and the edit permission in
 * line with it. A click runs Highlight first and then repaints the car model. LiveryManager calls
 * Highlight directly while building the row, which updates the same state without painting.
 */
#include "garage/LiveryButton.h"

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "garage/Livery.h"
#include "garage/ToggleUnlockButton.h"
#include "paint/ProjectorNGUI.h"
#include "paint/TextureProjector.h"
#include "startup/QualityManager.h"
#include "ui/SinglePlayerGUI.h"
#include "ui/Translations.h"
#include "ui/UIRadioButton.h"
#include "core/MessageArg.h"

LiveryButton::LiveryButton() { RegisterMessage("OnClick", &LiveryButton::OnClick); }

void LiveryButton::Setup(Livery* value) {
    livery = value;
    if (!livery) return;
    // A child named like the livery's displayName takes precedence and is shown with the text it
    // already has; the translated default caption is used only when there is no such child.
    if (auto* caption = ZDUtiles::findChildByName<engine::UILabel>(transform(), livery->displayName)) {
        caption->gameObject()->SetActive(true);
        return;
    }
    if (displayName) {
        displayName->gameObject()->SetActive(true);
        displayName->SetText(Translations::Get(livery->displayName));   // a name without a row stays as it is
    }
}

void LiveryButton::Highlight() {
    if (!livery) return;
    livery->SetSelected();
    if (auto* radio = GetComponent<UIRadioButton>()) radio->Activate(MessageArg{});
    if (ToggleUnlockButton* panel = ToggleUnlockButton::Instance.get()) {
        // Either reason is enough for the lock, so a purchased livery still shows it on a locked
        // car.
        const bool carLocked = panel->currentCar && panel->currentCar->isLocked;
        panel->ShowLock(carLocked || !livery->Purchased());
    }
    ProjectorNGUI::EnableEdit = livery->Basic();
}

void LiveryButton::OnClick() {
    if (SinglePlayerGUI::IsOpened() || ProjectorNGUI::EditMode() || !livery) return;
    Debug::Log("Selected Livery : " + livery->ToString());
    Highlight();
    ToggleUnlockButton* panel = ToggleUnlockButton::Instance.get();
    CarInformations* car = panel ? panel->currentCar.get() : nullptr;
    engine::GameObject* model = car ? car->carInstance.get() : nullptr;
    auto* projector = model ? model->GetComponent<TextureProjector>() : nullptr;
    // Without a car model to paint, the selection made by Highlight still stands.
    if (!projector) return;
    // A quality of 98 gives the factor 0.5, 99 gives 1.
    const float factor = QualityManager::DeviceQuality() >= 99 ? 1.0f : 0.5f;
    projector->Set(TextureProjector::GetLocalTexture(CarInformations::garageCarId.value_or("")), factor);
}

void LiveryButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(displayName); }
