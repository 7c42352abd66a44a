/*
 * Logs an error naming its game object when the component starts.
 */
#include "garage/CarFuel.h"

#include "core/Debug.h"

void CarFuel::OnStart() { Debug::LogError("Is this used??", gameObject()); }
