/*
 * Logs an error when it starts and does nothing else.
 */
#include "world/carTyrePuncher.h"

#include "core/Debug.h"

void carTyrePuncher::OnStart() { Debug::LogError("Is this used???", this); }
