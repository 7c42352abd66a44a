/*
 * Handles one carousel item through three messages. Selection makes sure a model is present and,
 * for an unlocked item, saves its model name; deselection unloads the model again. A separate
 * message stores the plate's code, number and unique code, and the loading itself is done by
 * PlateModelHolder.
 */
#include "garage/PlateInformations.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"

PlateInformations::PlateInformations() {
    RegisterMessage("OnSelectItem", &PlateInformations::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &PlateInformations::OnUnSelectItem);
    RegisterMessage("SetPlateCodeInPrefs", &PlateInformations::SetPlateCodeInPrefs);
}

void PlateInformations::RemapReferences(const engine::ReferenceMap& map) {
    PlateModelHolder::RemapReferences(map);
    map.Remap(isLockedLabelObject);
}

void PlateInformations::OnSelectItem() {
    auto* label = StatusLabel() ? StatusLabel()->GetComponent<engine::UILabel>() : nullptr;
    if (label) label->SetText("loading");
    checkifLoadingIsRequired();
    if (label) label->SetText("");
    if (isLockedLabelObject) isLockedLabelObject->SetActive(isLocked);
    // A locked item still shows its model but does not replace the saved plate_model.
    if (isLocked) return;
    PlayerPrefsWrapper::SetString("plate_model", plateModel);
    PlayerPrefsWrapper::Save();
    Debug::Log("plate_model: " + plateModel, this);
}

void PlateInformations::OnUnSelectItem() { UnloadModel(); }

void PlateInformations::SetPlateCodeInPrefs() {
    if (!hasPlateData) return;
    PlayerPrefsWrapper::SetString("PlateCode", plateData.code);
    PlayerPrefsWrapper::SetString("PlateNumber", plateData.number);
    PlayerPrefsWrapper::SetString("currentSelectedPlate", plateData.getUniqueCode());
    Debug::Log("PlateCode: " + plateData.code, this);
    Debug::Log("PlateNumber: " + plateData.number, this);
}

// The item may go while loadAssetBundle still waits, before that routine reaches its own
// HideLoading.
void PlateInformations::OnDestroyed() { HideLoading(); }
