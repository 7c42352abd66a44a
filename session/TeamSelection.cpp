/*
 * Keeps the last created overlay reachable statically and hands it the session; without a live
 * overlay only the call count changes.
 */
#include "session/TeamSelection.h"

#include "session/GameSession.h"

engine::Ref<TeamSelection> TeamSelection::Instance;
int TeamSelection::initializeCalls = 0;

void TeamSelection::OnCreate() { Instance = this; }

void TeamSelection::Initialize(GameSession* session) {
    ++initializeCalls;
    if (TeamSelection* overlay = Instance.get()) overlay->session = session;
}
