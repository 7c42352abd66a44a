#include "ui/ProgressButton.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

} // namespace

void ProgressButton::MakeEnabled() {
    if (!icon) return;
    Show(icon, true);
    Show(iconDisabled, false);
    Show(iconInUse, false);
    Show(iconNotInUse, false);
    touchEnabled = true;
}

void ProgressButton::MakeDisabled() {
    if (!icon) return;
    Show(iconDisabled, true);
    touchEnabled = false;
}

void ProgressButton::InUse() {
    if (!icon) return;
    Show(icon, false);
    Show(iconDisabled, false);
    Show(iconInUse, true);
    Show(iconNotInUse, false);
    touchEnabled = false;
}

void ProgressButton::SetLabel(int number) {
    if (number == lastLabel) return;
    lastLabel = number;
    if (label) label->SetText(std::to_string(number));
}
