/*
 * Logs an error when it starts and does nothing else.
 */
#include "world/carBodyStatus.h"

#include "core/Debug.h"

void carBodyStatus::OnStart() { Debug::LogError("Is this used???", this); }
