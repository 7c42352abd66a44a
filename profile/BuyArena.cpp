/*
 * Switches the arena item between its locked and unlocked objects according to
 * ToggleUnlockButton::SoccerArena. The purchase message redraws the item first, then sends the
 * optional tap, then raises the event shared by all instances.
 */
#include "profile/BuyArena.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "garage/ToggleUnlockButton.h"

BuyArena::BuyArena() { RegisterMessage("OnBuyArenaSucceed", &BuyArena::OnBuyArenaSucceed); }

engine::Event<>& BuyArena::OnBuyArenaCallback() {
    static engine::Event<> event;
    return event;
}

void BuyArena::OnStart() { UpdateGUI(); }

void BuyArena::OnActivated() { UpdateGUI(); }

void BuyArena::UpdateGUI() {
    const bool available = ToggleUnlockButton::SoccerArena;
    if (locked) locked->SetActive(!available);
    if (unlocked) unlocked->SetActive(available);
}

void BuyArena::OnBuyArenaSucceed() {
    Debug::Log("OnBuyArenaSucceed");
    UpdateGUI();
    // Other components on this object may handle the tap; having none is allowed.
    if (instantLoad) gameObject()->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
    if (OnBuyArenaCallback().ListenerCount() > 0) OnBuyArenaCallback().Raise();
}

void BuyArena::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(locked);
    map.Remap(unlocked);
}
