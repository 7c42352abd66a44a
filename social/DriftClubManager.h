#pragma once
// The club manager's side that the sign-in uses.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class DriftClubManager : public engine::Behaviour {
public:
    // The registered manager, else the first found in the loaded scenes.
    static DriftClubManager* instance();
    // Starts the name change, which has nothing to do yet.
    void ChangeName(const std::string& newName);
    std::string lastName;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<DriftClubManager> registered_;
};
