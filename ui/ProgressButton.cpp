/*
 * Gives the button one of four looks by switching its pictures and its touch box together. The
 * four state methods all go through Show, each asking for a single picture, and only the enabled
 * look accepts touches.
 */
#include "ui/ProgressButton.h"

#include "engine/GameObject.h"
#include "engine/ui/UIBoxCollider.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

void Picture(const engine::Ref<UITextureDynamic>& picture, bool on) {
    if (picture) picture->SetEnabled(on);
}

} // namespace

engine::UIBoxCollider* ProgressButton::collider() const { return GetComponent<engine::UIBoxCollider>(); }

void ProgressButton::Show(bool normal, bool disabled, bool inUse, bool notInUse, bool touch) {
    Picture(icon, normal);
    Picture(icon_d, disabled);
    Picture(icon_inuse, inUse);
    Picture(icon_notinuse, notInUse);
    if (auto* box = collider()) box->SetEnabled(touch);
}

void ProgressButton::MakeEnabled() {
    // Without the normal picture nothing changes, not even the touch box; InUse and NotInUse have
    // no such condition.
    if (icon) Show(true, false, false, false, true);
}

void ProgressButton::MakeDisabled() {
    if (icon) Show(false, true, false, false, false);
}

void ProgressButton::InUse() { Show(false, false, true, false, false); }
void ProgressButton::NotInUse() { Show(false, false, false, true, false); }

void ProgressButton::SetLabel(int number) {
    // Spares the label an update while the count stands still. Since lastInt starts at INT_MAX, a
    // first call with 0 still sets the text.
    if (number == lastInt) return;
    lastInt = number;
    if (label) label->SetTextKey(std::to_string(number));
}

void ProgressButton::SetLabel(const std::string& text) {
    if (label) label->SetTextKey(text);
}

void ProgressButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(icon_d);
    map.Remap(icon_inuse);
    map.Remap(icon_notinuse);
    map.Remap(label);
}
