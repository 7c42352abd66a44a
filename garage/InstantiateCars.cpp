#include "garage/InstantiateCars.h"

engine::Ref<InstantiateCars> InstantiateCars::Instance;

void InstantiateCars::CheckHiddenCars() { ++checkHiddenCarsCalls; }

void InstantiateCars::SelectNewCarAvailable() { ++selectNewCarAvailableCalls; }

void InstantiateCars::OnCreate() { Instance = this; }

void InstantiateCars::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}
