/*
 * Switches between the count label and the subscription picture.
 */
#include "ui/NosButton.h"

#include "engine/GameObject.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

void NosButton::OnStart() {
    // Hides the picture at start, so ShowInfinate has to come later to last.
    if (iconSubscription) iconSubscription->SetEnabled(false);
}

void NosButton::ShowInfinate() {
    if (iconSubscription) iconSubscription->SetEnabled(true);
    if (label) label->gameObject()->SetActive(false);
}

void NosButton::RemapReferences(const engine::ReferenceMap& map) {
    // The base class has references of its own to remap.
    ProgressButton::RemapReferences(map);
    map.Remap(iconSubscription);
}
