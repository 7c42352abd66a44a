/*
 * Keeps a flag, its checkmark object and a stored text in step. A click or SetValue changes the
 * flag first, then the picture and the target, and the store last; Load runs from the store to the
 * flag and then to the picture and the target.
 */
#include "ui/UICheckboxDynamic.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "ui/UITextureDynamic.h"

bool UICheckboxDynamic::readOnly() const { return !_collider || !_collider->enabled(); }

void UICheckboxDynamic::SetReadOnly(bool on) {
    if (_collider) _collider->SetEnabled(!on);
}

void UICheckboxDynamic::updateCheckbox(bool flag, bool doCallBack) {
    if (checkmark) {
        engine::Transform* parent = checkmark->transform() ? checkmark->transform()->parent() : nullptr;
        // Under an inactive parent the checkmark keeps its old state; a checkmark without a parent
        // is always switched.
        if (!parent || parent->gameObject()->activeInHierarchy()) checkmark->gameObject()->SetActive(flag);
    }
    if (doCallBack && target) target->SendMessage(functionName, flag, engine::SendMessageOptions::DontRequireReceiver);
}

void UICheckboxDynamic::SetValue(bool value, bool doCallBack) {
    isChecked = value;
    updateCheckbox(value, doCallBack);
    Persist();
}

void UICheckboxDynamic::OnClick() {
    isChecked = !isChecked;
    updateCheckbox(isChecked, true);
    Persist();
}

void UICheckboxDynamic::Load() {
    // With useDefault off, neither activation nor start reads the store, redraws the checkmark or
    // sends to the target.
    if (!useDefault) return;
    if (!checkKey.empty()) {
        std::string stored = usePlayerPrefs ? engine::PlayerPrefs::GetString(checkKey, defaultValue)
                                            : PlayerPrefsWrapper::GetString(checkKey, defaultValue);
        if (stored == "true") isChecked = true;
    }
    // The target is told here too, without any click. Load runs on activation and on start, so a
    // receiver has to accept the same value more than once.
    updateCheckbox(isChecked, true);
}

void UICheckboxDynamic::Persist() {
    if (checkKey.empty()) return;
    const char* text = isChecked ? "true" : "false";
    if (usePlayerPrefs) engine::PlayerPrefs::SetString(checkKey, text);
    else PlayerPrefsWrapper::SetString(checkKey, text);
}

void UICheckboxDynamic::OnCreate() {
    RegisterMessage("OnClick", &UICheckboxDynamic::OnClick);
    _collider = GetComponent<engine::UIBoxCollider>();
}

void UICheckboxDynamic::OnActivated() { Load(); }

void UICheckboxDynamic::OnStart() { Load(); }

void UICheckboxDynamic::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(checkmark);
    map.Remap(target);
    map.Remap(_collider);
}
