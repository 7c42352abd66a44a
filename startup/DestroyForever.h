#pragma once
// The first object of the run carrying it survives; every later one destroys itself.
#include "engine/Behaviour.h"

class DestroyForever : public engine::Behaviour {
public:
    static bool createdBefore;
    static void ResetForTests() { createdBefore = false; }

protected:
    void OnStart() override;
};
