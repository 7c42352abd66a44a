/*
 * Sets the text of the label decal on the same object once, at start, with "Player" as the
 * fallback.
 */
#include "paint/DecalPlayerName.h"

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "multiplayer/NetworkRigidbody.h"
#include "paint/DecalLabelDynamic.h"
#include "session/GameSession.h"

void DecalPlayerName::OnStart() {
    auto* label = GetComponent<DecalLabelDynamic>();
    if (!label) return;
    label->Text = "Player";
    engine::GameObject* top = ZDUtiles::getMainParent(gameObject());
    Debug::LogError("Fix this");
    GameSession* session = GameSession::Instance.get();
    // Only the session's own car goes on to take the name, read from the networked body's object;
    // other cars keep the fallback.
    if (!session || !top || session->playerCar.get() != top) return;
    if (NetworkRigidbody* rigid = session->rigidPlayer.get()) label->Text = rigid->gameObject()->name();
}
