/*
 * Opens the about page from the garage and records the visit.
 */
#include "ui/MoreMenuButton.h"

#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "profile/GameData.h"
#include "ui/CreditPage.h"
#include "ui/GuiManager.h"

MoreMenuButton::MoreMenuButton() { RegisterMessage("OnClick", &MoreMenuButton::OnClick); }

void MoreMenuButton::OnClick() {
    auto* cam = engine::FindObjectOfType<CameraRotate>();
    if (cam) cam->DisableGUI();
    // With a page already there, no second one opens and no visit is recorded.
    if (engine::FindObjectOfType<CreditPage>(true)) return;
    GuiManager::SetGui(kScreen, "");
    if (cam) cam->DisableRotating = kBlockSeconds;
    GameData::CreditVisited();
    // Upload comes after CreditVisited so that the visit is recorded first.
    GameData::Upload();
}
