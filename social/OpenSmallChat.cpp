/*
 * Switches the button by scene, asking NetworkChecker whether the active one is a garage.
 */
#include "social/OpenSmallChat.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/UIBoxCollider.h"
#include "social/InboxUIHandler.h"
#include "startup/NetworkChecker.h"

OpenSmallChat::OpenSmallChat() { RegisterMessage("OnClick", &OpenSmallChat::OnClick); }

bool OpenSmallChat::InGarage() { return NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name()); }

void OpenSmallChat::OnActivated() {
    // The collider is looked up once, but the scene is judged on every activation.
    if (!collider_) collider_ = gameObject()->GetComponent<engine::UIBoxCollider>();
    if (collider_) collider_->SetEnabled(!InGarage());
}

void OpenSmallChat::OnClick() {
    // Repeats the scene test, so a click message arriving without the collider does nothing
    // either.
    if (InGarage()) return;
    if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->OnClose();
}

void OpenSmallChat::RemapReferences(const engine::ReferenceMap& map) { map.Remap(collider_); }
