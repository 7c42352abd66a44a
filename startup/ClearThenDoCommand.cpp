/*
 * A click with an empty command does nothing; otherwise it disables the camera's GUI, if there is
 * one, and then clears the named pool.
 */
#include "startup/ClearThenDoCommand.h"

#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "startup/Manager.h"

ClearThenDoCommand::ClearThenDoCommand() { RegisterMessage("OnClick", &ClearThenDoCommand::OnClick); }

void ClearThenDoCommand::OnClick() {
    if (command.empty()) return;
    if (auto* camera = engine::FindObjectOfType<CameraRotate>()) camera->DisableGUI();
    if (Manager* m = Manager::Instance()) m->ClearPool(poolName, false);
}
