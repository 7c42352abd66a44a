#pragma once
// Holds a racer template for the scene; nothing reads it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class AttachRacer : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> racer;

protected:
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(racer); }
};
