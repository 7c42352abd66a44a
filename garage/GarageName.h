#pragma once
// The garage's label with the player's name.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GarageName : public engine::Behaviour {
public:
    // The registered label, else the first found in the loaded scenes.
    static GarageName* instance();
    // The current profile's "playerName", default "<No Name>".
    void Refresh();
    std::string shown;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<GarageName> registered_;
};
