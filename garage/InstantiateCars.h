#pragma once
// The garage line-up. So far only what the hidden-car list calls; the garage builds the cars.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class InstantiateCars : public engine::Behaviour {
public:
    static engine::Ref<InstantiateCars> Instance;

    engine::Ref<engine::GameObject> theCars;   // the catalogue entries lie under it

    // Hides the cars of the stored "HideCars" list; selects the first of "NewCars".
    void CheckHiddenCars();
    void SelectNewCarAvailable();

    // Calls seen so far (until the garage builds them).
    int checkHiddenCarsCalls = 0;
    int selectNewCarAvailableCalls = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
