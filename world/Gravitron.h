#pragma once
// The level's gravity-flip marker: below its object's height gravity points down, at or
// above it up. So far what the cars ask of it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class Gravitron : public engine::Behaviour {
public:
    // The cached marker, else the first in the loaded scenes; null when the level has none.
    static Gravitron* instance();
    // The world height of its object.
    float height() const;

protected:
    void OnDestroyed() override;

private:
    static engine::Ref<Gravitron> _instance;
};
