/*
 * Connects one wheel choice to the customisation editor through named messages. A click hands the
 * wheel number and its lock state to the editor and moves the selection mark; a finished purchase
 * does the same hand-over and may pay a one-time reward. Live buttons share a static list of raw
 * pointers, which they join on creation and leave on destruction.
 */
#include "paint/WheelButton.h"

#include <algorithm>

#include "garage/CameraRotate.h"
#include "paint/MoveSelectionGUI.h"
#include "paint/ProjectorNGUI.h"
#include "paint/TextureProjector.h"
#include "profile/AchievementsHandler.h"
#include "profile/GameData.h"
#include "profile/InAppItem.h"

std::vector<WheelButton*> WheelButton::all;

namespace {
// Each press or drag message writes 0.5 again, so a continuing drag keeps renewing it.
void HoldGarageRotationForWheel() {
    if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 0.5f;
}
} // namespace

WheelButton::WheelButton() { RegisterNames(); }

void WheelButton::RegisterNames() {
    RegisterMessage("OnClick", &WheelButton::OnClick);
    RegisterMessage("OnBuyDone", &WheelButton::OnBuyDone);
    RegisterMessage("OnPress", &WheelButton::OnPress);
    RegisterMessage("OnDrag", &WheelButton::OnDrag);
}

void WheelButton::OnCreate() {
    inApp = gameObject()->GetComponent<InAppItem>();
    all.push_back(this);
}

// Without this the shared list would keep a pointer to a destroyed button.
void WheelButton::OnDestroyed() { std::erase(all, this); }

void WheelButton::OnActivated() {
    ProjectorNGUI* editor = ProjectorNGUI::Instance.get();
    if (!editor || !editor->projector || !Selector) return;
    if (editor->projector->wheelTypeFront == WheelType) Selector->Select(gameObject());
}

bool WheelButton::Unlocked() {
    if (!inApp) inApp = gameObject()->GetComponent<InAppItem>();
    // No item found counts as locked.
    return inApp && inApp->isUnlocked();
}

void WheelButton::OnClick() {
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) editor->OnWheelPressed(WheelType, Unlocked());
    if (Selector) Selector->Select(gameObject());
}

void WheelButton::OnBuyDone() {
    const bool unlocked = Unlocked();
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) editor->OnWheelPressed(WheelType, unlocked);
    GameData* profile = GameData::Current();
    // The profile's flag makes the 500 XP and the achievement a one-time reward, and a purchase
    // that still reads as locked earns neither.
    if (!unlocked || !profile || profile->WheelDeal) return;
    profile->WheelDeal = true;
    profile->addXP(kWheelDealXP);
    AchievementsHandler::Unlock(AchievementsHandler::Achievements::WheelDeal);
}

void WheelButton::OnPress(bool) { HoldGarageRotationForWheel(); }

void WheelButton::OnDrag(engine::Vector2) { HoldGarageRotationForWheel(); }

void WheelButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Selector);
    map.Remap(inApp);
}
