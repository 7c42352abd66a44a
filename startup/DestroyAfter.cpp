#include "startup/DestroyAfter.h"

#include "engine/GameObject.h"

DestroyAfter::DestroyAfter() { RegisterMessage("Destroy", &DestroyAfter::Destroy); }

void DestroyAfter::OnStart() { Invoke("Destroy", sec); }

void DestroyAfter::Destroy() { engine::DestroyImmediate(gameObject()); }
