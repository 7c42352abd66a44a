/*
 * Stores what is typed into the number and code fields and mirrors it onto the plates of the
 * scene. A change handler reads the field, stores the text, gathers the plates and writes their
 * labels; UpdateNumberPlate does this for both fields, then saves and closes the screen. The
 * static getters read the same preference keys, which is how plates created later get the current
 * text.
 */
#include "garage/NumberPlateSetter.h"

#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "garage/NumberPlateClass.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "ui/GuiManager.h"

std::string NumberPlateSetter::player_number_plate() { return PlayerPrefsWrapper::GetString("car_numberplate", "DRIFT"); }

std::string NumberPlateSetter::player_code_plate() { return PlayerPrefsWrapper::GetString("car_codeplate", ""); }

std::string NumberPlateSetter::player_Area_plate() {
    return PlayerPrefsWrapper::GetString("car_areaplate", ConfigFile::defaultNumberPlate);
}

NumberPlateSetter::NumberPlateSetter() {
    // The handlers are reached through these strings, so a string and its sender must change
    // together.
    RegisterMessage("OnNumberInputChanged", &NumberPlateSetter::OnNumberInputChanged);
    RegisterMessage("OnCodeInputChanged", &NumberPlateSetter::OnCodeInputChanged);
    RegisterMessage("UpdateNumberPlate", &NumberPlateSetter::UpdateNumberPlate);
}

void NumberPlateSetter::OnStart() { CollectPlates(); }

std::string NumberPlateSetter::FieldText(const engine::UILabel* label) {
    if (!label) return "";
    // A field's label shows the caret while typing: the field's own text is the typed one.
    for (const engine::Transform* t = label->transform(); t; t = t->parent())
        if (auto* input = t->gameObject()->GetComponent<engine::UIInput>()) return input->text();
    return label->text();
}

void NumberPlateSetter::CollectPlates() {
    // Rebuilt from nothing, so repeated calls add no duplicates and drop plates that are gone.
    npcs.clear();
    for (NumberPlateClass* plate : engine::FindObjectsOfType<NumberPlateClass>()) npcs.emplace_back(plate);
}

void NumberPlateSetter::ShowOnPlates(const std::string& labelName, const std::string& text) {
    // A plate may have been destroyed since it was collected.
    for (auto& plate : npcs)
        if (plate) NumbersPlatesPrefabs::SetPlateLabel(plate->gameObject(), labelName, text);
}

void NumberPlateSetter::OnNumberInputChanged() {
    if (!numberLabel) return;
    const std::string text = FieldText(numberLabel.get());
    // Typing only sets the value; the explicit Save waits for UpdateNumberPlate.
    PlayerPrefsWrapper::SetString("car_numberplate", text);
    // Plates that appeared after OnStart are picked up here, before the text is shown.
    CollectPlates();
    ShowOnPlates("label(number)", text);
}

void NumberPlateSetter::OnCodeInputChanged() {
    if (!codeLabel) return;
    const std::string text = FieldText(codeLabel.get());
    PlayerPrefsWrapper::SetString("car_codeplate", text);
    CollectPlates();
    ShowOnPlates("label(code)", text);
}

void NumberPlateSetter::UpdateNumberPlate() {
    // One collection serves both labels below.
    CollectPlates();
    // A missing field leaves its stored value untouched instead of overwriting it with an empty
    // text.
    if (numberLabel) {
        const std::string number = FieldText(numberLabel.get());
        PlayerPrefsWrapper::SetString("car_numberplate", number);
        ShowOnPlates("label(number)", number);
    }
    if (codeLabel) {
        const std::string code = FieldText(codeLabel.get());
        PlayerPrefsWrapper::SetString("car_codeplate", code);
        ShowOnPlates("label(code)", code);
    }
    // Saved once, after both values are set and before the screen closes.
    PlayerPrefsWrapper::Save();
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->DisableGUI();
    GuiManager::ClearGui();
}

void NumberPlateSetter::OnDestroyed() {
    // Tied to destruction, so the arrow comes back however the screen goes away, not only after a
    // confirm.
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->ShowArrow();
}

void NumberPlateSetter::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(numberLabel);
    map.Remap(codeLabel);
    map.Remap(npcs);
}
