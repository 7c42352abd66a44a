#pragma once
// The level's gravity-flip marker: the car's gravity controller compares the car's height
// with this object's world height (below: down; at or above: up).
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
