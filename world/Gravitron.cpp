/*
 * Looks the marker up on first use and keeps it; destroying that marker clears the cache, so the
 * next call searches again.
 */
#include "world/Gravitron.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

engine::Ref<Gravitron> Gravitron::_instance;

Gravitron* Gravitron::instance() {
    if (!_instance) _instance = engine::FindObjectOfType<Gravitron>();
    return _instance.get();
}

float Gravitron::height() const { return transform()->position().y; }

void Gravitron::OnDestroyed() {
    if (_instance.get() == this) _instance = nullptr;
}
