/*
 * Copies a checkbox's state into dontAsk and, when Save is called, into a static map shared by all
 * instances. The map is written only by Save, so a change of the checkbox alone leaves the stored
 * answer as it was.
 */
#include "ui/DontAskAgain.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UICheckbox.h"

std::map<std::string, bool> DontAskAgain::DontAskAgainList;

DontAskAgain::DontAskAgain() { RegisterMessage("OnCheckBoxClicked", &DontAskAgain::OnCheckBoxClicked); }

// The subscription token is not copied; the copy subscribes for itself in OnStart.
DontAskAgain::DontAskAgain(const DontAskAgain& other)
    : engine::Behaviour(other), key(other.key), dontAsk(other.dontAsk), checkBox(other.checkBox) {}

void DontAskAgain::OnStart() {
    if (key.empty()) {
        engine::Transform* top = transform();
        while (top->parent()) top = top->parent();
        Debug::LogError("RememberMe : Key must be required " + top->gameObject()->name());
        return;
    }
    checkBox = GetComponent<engine::UICheckbox>();
    if (!checkBox) return;
    // Taken at once, so a Save before any click stores the state the checkbox started with.
    dontAsk = checkBox->isChecked();
    checkToken_ = checkBox->onStateChange.Subscribe([this](bool state) { OnCheckBoxClicked(state); });
}

void DontAskAgain::OnCheckBoxClicked(bool isChecked) { dontAsk = isChecked; }

void DontAskAgain::Save() { DontAskAgainList[key] = dontAsk; }

void SaveDontAskAgainValue::Save() {
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    // The search starts at the parent, which is how a button reaches a checkbox that is its
    // sibling.
    if (auto* answer = parent->gameObject()->GetComponentInChildren<DontAskAgain>(false)) answer->Save();
}
