/*
 * Runs one routine per activation: the state change comes first, label or not, and the whole
 * object is hidden after 0.1 plus 0.9 seconds.
 */
#include "multiplayer/ConnectingTesting.h"

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"

void ConnectingTesting::OnActivated() { StartRoutine(Check()); }

engine::Routine ConnectingTesting::Check() {
    if (NetworkLobby* lobby = NetworkLobby::Instance.get()) lobby->NextState("InitState");
    if (message) message->SetText("checking connection");
    co_await engine::WaitForSeconds(0.1f);
    co_await engine::WaitForSeconds(0.9f);
    gameObject()->SetActive(false);
}
