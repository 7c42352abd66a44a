#pragma once
// Relays a change of the user data to every component of its object ("OnUserDataChanged");
// meant to be bound to events in scene content.
#include "engine/Behaviour.h"

class UserDataCallBack : public engine::Behaviour {
public:
    UserDataCallBack();
    void UserDataIsChanged();
    // Its own receiver, so the message always has one.
    void OnUserDataChanged() {}
};
