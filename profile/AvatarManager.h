#pragma once
// The player's avatar; told when the sign-in state changes.
#include "engine/Behaviour.h"

class AvatarManager : public engine::Behaviour {
public:
    static AvatarManager* Instance;
    void OnLogInChanged();
    int logInChanges = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
