/*
 * Fills the plate's two labels from the stored number and code once at start; later edits are
 * pushed in by NumberPlateSetter, and a click does nothing when there is no camera rig.
 */
#include "garage/NumberPlateClass.h"

#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "garage/NumberPlateSetter.h"
#include "garage/NumbersPlatesPrefabs.h"

NumberPlateClass::NumberPlateClass() { RegisterMessage("OnClick", &NumberPlateClass::OnClick); }

void NumberPlateClass::OnStart() {
    NumbersPlatesPrefabs::SetPlateLabel(gameObject(), "label(number)", NumberPlateSetter::player_number_plate());
    NumbersPlatesPrefabs::SetPlateLabel(gameObject(), "label(code)", NumberPlateSetter::player_code_plate());
}

void NumberPlateClass::OnClick() {
    CameraRotate* rig = CameraRotate::instance.get();
    if (!rig) return;
    rig->ShowNumberPlateGUI();
}
