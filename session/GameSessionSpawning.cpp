// Spawning the session's cars.
#include "session/GameSession.h"

// Least form: the local player's cars go to their team spawns.
void GameSession::SpawnCars() { ResetMyCars(); }
