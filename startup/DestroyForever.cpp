#include "startup/DestroyForever.h"

#include "engine/GameObject.h"

bool DestroyForever::createdBefore = false;

void DestroyForever::OnStart() {
    if (createdBefore) engine::Destroy(gameObject());
    createdBefore = true;
}
